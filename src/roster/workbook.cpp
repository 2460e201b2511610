/*
 * Builds the results workbook with libxlsxwriter inside a private folder made by mkdtemp and
 * listed with holdTemporaryPath. Workbook::start writes both sheets' captions and the base data,
 * add appends one row per RowOutcome, and commit or finishInto closes the book and streams its
 * bytes to a SafeFileWriter or to a sink. The Impl destructor closes a book that is still open and
 * removes the folder. writeTableWorkbook does the same in one call for a table of texts. Both
 * books run in constant-memory mode, so each sheet's rows are written in rising order.
 */
#include "roster/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "calc/convert.h"
#include "files/safe_file.h"
#include "calc/components.h"

namespace vestara::roster {
namespace {

namespace fs = std::filesystem;

constexpr lxw_row_t kHeaderRow = 0;
// The five leading columns match the five captions written in start, and the components begin at
// this column.
constexpr lxw_col_t kFirstComponent = 5;  // row, personnel number, name, status, message, then the components
// The total sits in the column just after the last component.
constexpr lxw_col_t kTotalColumn = kFirstComponent + calc::kComponentCount;

}  // namespace

struct Workbook::Impl {
  fs::path target;
  fs::path folder;  // the private temporary folder
  fs::path file;    // the workbook inside it
  std::string folderText;
  lxw_workbook* book = nullptr;
  lxw_worksheet* decrees = nullptr;
  lxw_format* header = nullptr;
  lxw_format* amount = nullptr;
  lxw_format* failed = nullptr;
  // This is the next data row to write; row 0 holds the captions.
  lxw_row_t row = 1;

  ~Impl() {
    // A book that finishInto has not closed is closed here, which also frees it.
    if (book != nullptr) workbook_close(book);  // frees it; the file goes with the folder
    std::error_code ec;
    if (!folder.empty()) {
      fs::remove_all(folder, ec);
      files::releaseTemporaryPath(folder);
    }
  }

  // Turns a libxlsxwriter error code into a failure that carries the library's text for it.
  Status check(lxw_error error) {
    if (error == LXW_NO_ERROR) return Status::success();
    return fail(std::string("cannot write the workbook: ") + lxw_strerror(error));
  }
};

Workbook::Workbook(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Workbook::~Workbook() = default;

bool isWorkbookPath(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".xlsx";
}

Result<std::unique_ptr<Workbook>> Workbook::start(const fs::path& target,
                                                  const std::optional<calc::BaseDataLines>& base) {
  auto impl = std::make_unique<Impl>();
  impl->target = target;
  std::error_code ec;
  // mkdtemp replaces the trailing XXXXXX of this string in place. A failure of temp_directory_path
  // is checked below, together with mkdtemp's.
  std::string folder = (fs::temp_directory_path(ec) / "vestara-xlsx-XXXXXX").string();
  {
    // Made and listed at once, so that a signal between the two finds it.
    const files::TemporaryPathsFrozen listing;
    if (ec || ::mkdtemp(folder.data()) == nullptr) {
      return fail("cannot make a temporary folder for the workbook");
    }
    files::holdTemporaryPath(folder);
  }
  impl->folder = folder;
  // options.tmpdir takes a char pointer, so the folder's text is kept in Impl for as long as the
  // book lives.
  impl->folderText = folder;
  impl->file = impl->folder / "results.xlsx";

  // Rows go to the folder as they come; memory does not grow with the roster.
  lxw_workbook_options options{};
  // In constant-memory mode libxlsxwriter writes a row out once a later row is started. That is
  // why start writes row 0 before add writes rows 1 and on.
  options.constant_memory = LXW_TRUE;
  options.tmpdir = impl->folderText.data();
  impl->book = workbook_new_opt(impl->file.c_str(), &options);
  // On a null book the returned failure destroys the Impl, which removes the folder made above.
  if (impl->book == nullptr) {
    return fail("cannot start the workbook");
  }
  lxw_workbook* book = impl->book;
  impl->header = workbook_add_format(book);
  format_set_bold(impl->header);
  format_set_text_wrap(impl->header);
  format_set_align(impl->header, LXW_ALIGN_VERTICAL_CENTER);
  impl->amount = workbook_add_format(book);
  format_set_num_format(impl->amount, "#,##0");
  impl->failed = workbook_add_format(book);
  format_set_bg_color(impl->failed, 0xF8D7DA);

  // Worksheets appear in the order they are added, so the decrees sheet comes first.
  lxw_worksheet* decrees = workbook_add_worksheet(book, "احکام");
  lxw_worksheet* baseSheet = workbook_add_worksheet(book, "اطلاعات پایه");
  if (decrees == nullptr || baseSheet == nullptr) {
    return fail("cannot start the workbook's sheets");
  }
  impl->decrees = decrees;

  worksheet_right_to_left(decrees);
  worksheet_freeze_panes(decrees, 1, 0);
  worksheet_set_column(decrees, 0, 0, 6, nullptr);
  worksheet_set_column(decrees, 1, 1, 14, nullptr);
  worksheet_set_column(decrees, 2, 2, 28, nullptr);
  worksheet_set_column(decrees, 3, 3, 11, nullptr);
  worksheet_set_column(decrees, 4, 4, 45, nullptr);
  // All component columns and the total column share one width.
  worksheet_set_column(decrees, kFirstComponent, kTotalColumn, 16, nullptr);
  worksheet_set_row(decrees, kHeaderRow, 45, nullptr);
  const char* const first[] = {"ردیف", "شماره پرسنلی", "نام و نام خانوادگی پرسنل", "وضعیت", "پیام"};
  // first holds exactly kFirstComponent captions, one for each leading column.
  for (lxw_col_t c = 0; c < kFirstComponent; ++c) worksheet_write_string(decrees, kHeaderRow, c, first[c], impl->header);
  // Each component under its one Persian name.
  for (std::size_t i = 0; i < calc::kComponents.size(); ++i) {
    worksheet_write_string(decrees, kHeaderRow, static_cast<lxw_col_t>(kFirstComponent + i),
                           std::string(calc::kComponents[i].words).c_str(), impl->header);
  }
  worksheet_write_string(decrees, kHeaderRow, kTotalColumn, "جمع کل حکم", impl->header);

  // The base data as the run used them: numbers where they read as one.
  worksheet_right_to_left(baseSheet);
  worksheet_set_column(baseSheet, 0, 0, 34, nullptr);
  worksheet_set_column(baseSheet, 1, 1, 18, nullptr);
  worksheet_write_string(baseSheet, 0, 0, "عنوان", impl->header);
  worksheet_write_string(baseSheet, 0, 1, "مقدار", impl->header);
  for (std::size_t i = 0; i < calc::kBaseDataControls.size(); ++i) {
    const auto r = static_cast<lxw_row_t>(i + 1);
    std::string caption(calc::controlInfo(calc::kBaseDataControls[i]).caption);
    worksheet_write_string(baseSheet, r, 0, caption.c_str(), nullptr);
    const std::string text = base ? (*base)[i] : std::string();
    // A base-data text that parses as a decimal after trimming is written as a number shown
    // "#,##0"; an empty or unparsed text is written as it is. For example, "2500000" becomes a
    // number and "abc" stays text.
    if (const auto value = calc::parseDecimal(calc::trimmed(text)); value && !text.empty()) {
      worksheet_write_number(baseSheet, r, 1, *value, impl->amount);
    } else {
      worksheet_write_string(baseSheet, r, 1, text.c_str(), nullptr);
    }
  }
  return std::unique_ptr<Workbook>(new Workbook(std::move(impl)));
}

Status Workbook::add(const RowOutcome& outcome) {
  Impl& w = *impl_;
  // Row 0 holds the captions, so data may use rows 1 through LXW_ROW_MAX - 1, which gives at most
  // 1,048,575 roster rows.
  if (w.row > LXW_ROW_MAX - 1) return fail("a workbook holds at most 1,048,575 rows");
  // The row is taken before any write, so each call writes its own row.
  const lxw_row_t r = w.row++;
  lxw_format* shade = outcome.ok ? nullptr : w.failed;
  lxw_worksheet* ws = w.decrees;
  if (Status e = w.check(worksheet_write_number(ws, r, 0, static_cast<double>(outcome.row), shade)); !e) return e;
  // The personnel number stays text: "00123" is not 123.
  worksheet_write_string(ws, r, 1, outcome.personnelNo.c_str(), shade);
  worksheet_write_string(ws, r, 2, outcome.name.c_str(), shade);
  worksheet_write_string(ws, r, 3, outcome.ok ? "محاسبه شد" : "خطا", shade);
  worksheet_write_string(ws, r, 4, outcome.message.c_str(), shade);
  if (!outcome.ok) {
    // A failed row gets shaded blanks through the total column, so its fill spans the whole row
    // and it shows no amounts.
    for (lxw_col_t c = kFirstComponent; c <= kTotalColumn; ++c) worksheet_write_blank(ws, r, c, shade);
    return Status::success();
  }
  for (std::size_t i = 0; i < calc::kComponents.size(); ++i) {
    // Each component is read from State through its member pointer in kComponents.
    worksheet_write_number(ws, r, static_cast<lxw_col_t>(kFirstComponent + i),
                           outcome.state.*calc::kComponents[i].field, w.amount);
  }
  // The total column comes from State's Koll field.
  return w.check(worksheet_write_number(ws, r, kTotalColumn, outcome.state.Koll, w.amount));
}

Status Workbook::finishInto(const std::function<Status(std::string_view)>& sink) {
  Impl& w = *impl_;
  lxw_workbook* book = w.book;
  // The book is cleared before closing, so the Impl destructor will not close it again, even when
  // closing fails.
  w.book = nullptr;
  if (Status e = w.check(workbook_close(book)); !e) return e;

  std::ifstream in(w.file, std::ios::binary);
  if (!in) return fail("cannot read the finished workbook");
  // The file is copied in 64 KiB pieces, each handed to sink as soon as it is read; a failing sink
  // stops the copy with its reason.
  std::string buf(1 << 16, '\0');
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    // A last short read still reports its bytes through gcount and is handed on before this check
    // ends the loop.
    if (n == 0) break;
    if (Status e = sink(std::string_view(buf.data(), n)); !e) return e;
  }
  // Reaching end of file sets only eof and fail; bad marks a real read error.
  if (in.bad()) return fail("cannot read the finished workbook");
  return Status::success();
}

Status Workbook::commit() {
  files::SafeFileWriter writer;
  if (Status e = writer.open(impl_->target); !e) return e;
  // When finishing fails, the function returns before writer.commit is called.
  if (Status e = finishInto([&](std::string_view bytes) { return writer.write(bytes); }); !e) return e;
  return writer.commit();
}

Status writeTableWorkbook(const fs::path& target, const std::string& sheet, const std::string& title,
                          const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numeric) {
  std::error_code ec;
  std::string folder = (fs::temp_directory_path(ec) / "vestara-xlsx-XXXXXX").string();
  {
    const files::TemporaryPathsFrozen listing;  // made and listed at once
    if (ec || ::mkdtemp(folder.data()) == nullptr) return fail("cannot make a temporary folder for the workbook");
    files::holdTemporaryPath(folder);
  }
  // Removes the folder and unlists it on every return below, failures included.
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code e;
      fs::remove_all(folder, e);
      files::releaseTemporaryPath(folder);
    }
  } cleanup{folder};
  const fs::path file = fs::path(folder) / "table.xlsx";
  const auto check = [](lxw_error error) -> Status {
    if (error == LXW_NO_ERROR) return Status::success();
    return fail(std::string("cannot write the workbook: ") + lxw_strerror(error));
  };
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // folder's buffer stays alive until the function returns, which is after the book is closed.
  options.tmpdir = folder.data();
  lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
  if (book == nullptr) return fail("cannot start the workbook");
  lxw_worksheet* ws = workbook_add_worksheet(book, sheet.c_str());
  if (ws == nullptr) {
    // No Impl owns this book, so it is closed here before returning.
    workbook_close(book);
    return fail("cannot start the workbook");
  }
  worksheet_right_to_left(ws);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* amount = workbook_add_format(book);
  format_set_num_format(amount, "#,##0");
  // The title takes row 0, so table row r lands on sheet row r + 1, and the table's header row is
  // written as bold text.
  Status written = check(worksheet_write_string(ws, 0, 0, title.c_str(), bold));
  for (std::size_t r = 0; r < rows.size() && written; ++r) {
    const auto row = static_cast<lxw_row_t>(r + 1);
    for (std::size_t c = 0; c < rows[r].size() && written; ++c) {
      const std::string& cell = rows[r][c];
      // Empty cells are left unwritten.
      if (cell.empty()) continue;
      const auto col = static_cast<lxw_col_t>(c);
      char* end = nullptr;
      const double v = std::strtod(cell.c_str(), &end);
      // A cell becomes a number only in a data row of a numeric column, and only when strtod
      // consumes it whole. For example, "1500000" becomes 1500000, while "12a" stops at 'a' and
      // stays text.
      if (r > 0 && c < numeric.size() && numeric[c] && end != nullptr && *end == '\0') {
        written = check(worksheet_write_number(ws, row, col, v, amount));
      } else {
        written = check(worksheet_write_string(ws, row, col, cell.c_str(), r == 0 ? bold : nullptr));
      }
    }
  }
  // The book is closed in every case, and a write failure is reported before a close failure.
  const Status closed = check(workbook_close(book));
  if (!written) return written;
  if (!closed) return closed;
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read the finished workbook");
  files::SafeFileWriter writer;
  if (Status e = writer.open(target); !e) return e;
  std::string buf(1 << 16, '\0');
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    if (n == 0) break;
    if (Status e = writer.write(std::string_view(buf.data(), n)); !e) return e;
  }
  if (in.bad()) return fail("cannot read the finished workbook");
  return writer.commit();
}

}  // namespace vestara::roster
