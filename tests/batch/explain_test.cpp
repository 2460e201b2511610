#include "batch/explain.h"

#include <gtest/gtest.h>

#include "calc/components.h"
#include "../test_files.h"

namespace vestara::batch {
namespace {

namespace fs = std::filesystem;

const char* const kBase = "90000\n18\n104000000\n120000000\n130000000\n9000000\n9000000\n";

// Reads the JSON Lines with Python's own parser and holds them against the
// contract and against the results CSV of the same run: one object per row
// in order; an ok row has a step for every component, and the last step of
// each component holds exactly the value the CSV gives it; an error row has
// its message and no steps. Prints what it found wrong; exits 1 then.
const char* const kChecker = R"PY(
import csv, json, re, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
assert lines[-1] == "", "the file does not end in a line break"
objects = [json.loads(l) for l in lines[:-1]]
results = list(csv.DictReader(open(sys.argv[2], encoding="utf-8", newline="")))
components = [c for c in csv.reader(open(sys.argv[2], encoding="utf-8")).__next__()][4:-1]
assert components == sys.argv[3].split(","), components
assert len(objects) == len(results), (len(objects), len(results))
for o, r in zip(objects, results):
    assert set(o) >= {"row", "status", "fingerprint", "steps"}, o.keys()
    assert o["row"] == int(r["row"]), (o["row"], r["row"])
    assert o["status"] == r["status"], (o["row"], o["status"])
    assert re.fullmatch("[0-9a-f]{64}", o["fingerprint"]), o["fingerprint"]
    if o["status"] == "error":
        assert o["message"] == r["message"], (o["message"], r["message"])
        assert o["steps"] == []
        continue
    last = {}
    for s in o["steps"]:
        assert set(s) == {"field", "text", "value"}, s
        assert isinstance(s["value"], (int, float)) and s["text"], s
        last[s["field"]] = s["value"]
    for c in components:
        assert c in last, (o["row"], c)
        assert float(last[c]) == float(r[c]), (o["row"], c, last[c], r[c])
print(len(objects))
)PY";

class ExplainProgram : public ::testing::Test, protected tests::TempFolder {
 protected:
  ExplainProgram() : TempFolder("vestara-explain") {
    write(dir / "base.ini", kBase);
    write(dir / "check.py", kChecker);
  }
};

// Fractions, a negative amount, a top-up, both allowance modes, a failed
// conversion whose text needs escaping and a row the roster itself refuses.
TEST_F(ExplainProgram, WritesOneObjectPerRowThatTheResultsAgreeWith) {
  write(dir / "r.csv",
        "Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit8,Edit44,Edit12,Edit9,"
        "CheckBox11,CheckBox4,RadioButton2,Edit10,Edit41,Edit17\n"
        "علی رضایی,10,0,72000000,11000000,5,50,100,35,10,2,2,1,1,0,,0,130000000\n"
        "مریم,7,1,58000000.5,7500000,4,40.25,80,0,0,0,1,1,0,1,30,-1234.5,130000000\n"
        "کم,1,0,1000,0,0,1,1,0,0,0,0,0,0,0,,0,900000000\n"
        "bad,3,0,\"12\"\"3\\4\",0,5,50,100,0,0,0,0,0,0,0,,0,130000000\n"
        "nogroup,21,0,1,0,5,50,100,0,0,0,0,0,0,0,,0,130000000\n");
  const int status = shell(std::string(VESTARA_BATCH_EXE) +
                           " --base base.ini --out out.csv --explain explain.jsonl r.csv 2>err.txt");
  EXPECT_EQ(status, 1) << read(dir / "err.txt");
  ASSERT_TRUE(fs::exists(dir / "explain.jsonl"));
  std::string names;  // the CSV's component columns: the table's, in its order
  for (const calc::Component& c : calc::kComponents) names += (names.empty() ? "" : ",") + std::string(c.name);
  EXPECT_EQ(shell("python3 check.py explain.jsonl out.csv " + names + " >checked.txt 2>&1"), 0)
      << read(dir / "checked.txt");
  EXPECT_EQ(read(dir / "checked.txt"), "5\n");

  const std::string json = read(dir / "explain.jsonl");
  // The first row's base salary, with its words and numbers.
  EXPECT_NE(json.find("{\"field\": \"Mabna\", \"text\": \"حقوق مبنا = عدد مبنای گروه مستخدم × ضریب سال جدید = "
                      "950 × 90,000 = 85,500,000\", \"value\": 85500000}"),
            std::string::npos);
  // The failed text comes back escaped, as typed.
  EXPECT_NE(json.find(R"("message": "ستون \"حقوق مبنای حکم قبلی\": '12\"3\\4' عدد نیست")"), std::string::npos);
}

TEST_F(ExplainProgram, AnExplainFileThatCannotBeMadeStopsTheRunAndLeavesNoResults) {
  write(dir / "r.csv", "ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7\n10,0,1,0,5,50,100\n");
  EXPECT_EQ(shell(std::string(VESTARA_BATCH_EXE) +
                  " --base base.ini --out out.csv --explain no/such/dir/e.jsonl r.csv 2>err.txt"),
            2);
  EXPECT_NE(read(dir / "err.txt").find("no/such/dir/e.jsonl"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "out.csv"));
}

TEST(JsonString, EscapesWhatJsonRequiresAndKeepsTheRest) {
  struct Case {
    const char* text;
    const char* json;
  } cases[] = {
      {"حقوق مبنا", "\"حقوق مبنا\""},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\ttab\r", R"("line\nnext\ttab\r")"},
      {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
      {"", "\"\""},
  };
  for (const Case& c : cases) {
    std::string out;
    appendJsonString(out, c.text);
    EXPECT_EQ(out, c.json) << c.json;
  }
}

}  // namespace
}  // namespace vestara::batch
