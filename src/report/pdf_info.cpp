#include "report/pdf_info.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <exception>
#include <map>
#include <string>

namespace vestara::report {
namespace {

// "D:20260321143000+03'30'", in the moment's own offset from UTC.
std::string pdfDate(const QDateTime& when) {
  const QDate d = when.date();
  const QTime t = when.time();
  // qpdf counts the offset in minutes west of UTC.
  return QUtil::qpdf_time_to_pdf_time(QUtil::QPDFTime(d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                                      t.second(), -when.offsetFromUtc() / 60));
}

// A subset's font name: six capitals and a "+" before the font's own name.
bool isSubsetTagged(const std::string& name) {  // name without its "/"
  if (name.size() < 8 || name[6] != '+') return false;
  for (int i = 0; i < 6; ++i) {
    if (name[std::size_t(i)] < 'A' || name[std::size_t(i)] > 'Z') return false;
  }
  return true;
}

// Every font dictionary whose /BaseFont is the untagged name of a subset
// that a font descriptor names gets the tagged one: "/VestaraReport-Bold"
// becomes "/QNAAAA+VestaraReport-Bold" (the Type0 font and its descendant
// alike).
void tagSubsetFonts(QPDF& pdf) {
  const std::vector<QPDFObjectHandle> objects = pdf.getAllObjects();
  std::map<std::string, std::string> tagged;  // "/VestaraReport-Bold" -> "/QNAAAA+VestaraReport-Bold"
  for (QPDFObjectHandle object : objects) {
    if (!object.isDictionary()) continue;
    QPDFObjectHandle name = object.getKey("/FontName");
    if (!name.isName()) continue;
    const std::string n = name.getName();
    if (isSubsetTagged(n.substr(1))) tagged.emplace("/" + n.substr(8), n);
  }
  if (tagged.empty()) return;
  for (QPDFObjectHandle object : objects) {
    if (!object.isDictionary()) continue;
    QPDFObjectHandle base = object.getKey("/BaseFont");
    if (!base.isName()) continue;
    if (const auto it = tagged.find(base.getName()); it != tagged.end()) {
      object.replaceKey("/BaseFont", QPDFObjectHandle::newName(it->second));
    }
  }
}

QPDFObjectHandle infoDictionary(const DocumentInfo& info) {
  QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
  const auto text = [&](const char* key, const QString& value) {
    // PDFDocEncoding where the text allows it, else UTF-16BE with its mark.
    if (!value.isEmpty()) dict.replaceKey(key, QPDFObjectHandle::newUnicodeString(value.toStdString()));
  };
  text("/Title", info.title);
  text("/Author", info.author);
  text("/Subject", info.subject);
  text("/Keywords", info.keywords);
  text("/Creator", info.creator);
  text("/Producer", info.producer);
  if (info.created.isValid()) {
    const std::string date = pdfDate(info.created);
    dict.replaceKey("/CreationDate", QPDFObjectHandle::newString(date));
    dict.replaceKey("/ModDate", QPDFObjectHandle::newString(date));
  }
  return dict;
}

}  // namespace

QByteArray withDocumentInfo(const QByteArray& pdf, const DocumentInfo& info) {
  try {
    QPDF in;
    // Only a sound file: qpdf's guesses at a damaged one's objects are no
    // ground for a report, and its warnings would land on standard error.
    in.setSuppressWarnings(true);
    in.setAttemptRecovery(false);
    // qpdf reads the bytes in place, without a copy; `pdf` outlives `in`.
    in.processMemoryFile("report", pdf.constData(), std::size_t(pdf.size()));
    // Information written into an encrypted file would need its key; the
    // report never makes one.
    if (in.isEncrypted()) return {};
    if (!in.getRoot().isDictionary()) return {};

    tagSubsetFonts(in);
    in.getTrailer().replaceKey("/Info", in.makeIndirectObject(infoDictionary(info)));

    QPDFWriter out(in);
    out.setOutputMemory();
    // The streams go out as they came: the page's content and the embedded
    // fonts are Qt's, compressed or not, and copying them costs no time.
    out.setCompressStreams(false);
    out.setDecodeLevel(qpdf_dl_none);
    // The ID is a digest of the file, not of the moment and a random
    // number: the same page and information make the same bytes.
    out.setDeterministicID(true);
    out.write();
    if (in.anyWarnings()) return {};
    const std::shared_ptr<Buffer> bytes = out.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()), qsizetype(bytes->getSize()));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace vestara::report
