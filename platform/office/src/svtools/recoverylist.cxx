/*
 * Keeps a queue of recovery entries as one escaped string in the configuration store, with a temp
 * URL beside it under the same node. Add joins new entries to the end of the string; TakeNext cuts
 * off the first one and stores what is left, so entries come back in the order they were added.
 * Each call reads the string afresh from the store, which holds the state they share.
 */
#include <svtools/internaloptions.hxx>
#include <svtools/recoverylist.hxx>

#include <rtl/ustrbuf.hxx>
#include <unotools/configstore.hxx>

#include <vector>

namespace {

using rtl::OUString;

// The whole list is one value: entries separated by '|', their three fields by ';', and in a
// field every '%', '|', ';' and control character escaped as "%XX".
const OUString& Node() {
  static const OUString node(u"org.zudidedire.Office.Common/Recovery");
  return node;
}
const OUString& Property() {
  static const OUString property(u"Entries");
  return property;
}

// '|' is 0x7C, so it becomes "%7C". '%' has to be escaped too, or a field that already holds "%7C"
// would come back as '|'.
void AppendEscaped(rtl::OUStringBuffer& out, const OUString& field) {
  static const char hex[] = "0123456789ABCDEF";
  for (sal_Int32 i = 0; i < field.getLength(); ++i) {
    sal_Unicode c = field[i];
    if (c == '%' || c == '|' || c == ';' || c < 0x20 || c == 0x7F) {
      out.append(sal_Unicode('%'));
      out.append(sal_Unicode(hex[c >> 4 & 15]));
      out.append(sal_Unicode(hex[c & 15]));
    } else {
      out.append(c);
    }
  }
}

int Hex(sal_Unicode c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A '%' without two hex digits after it is kept as it stands, so "50%" survives. "%7C" gives 7 *
// 16 + 12 = 124, which is '|'.
OUString Unescaped(const OUString& field) {
  rtl::OUStringBuffer out;
  for (sal_Int32 i = 0; i < field.getLength(); ++i) {
    if (field[i] == '%' && i + 2 < field.getLength() && Hex(field[i + 1]) >= 0 && Hex(field[i + 2]) >= 0) {
      out.append(sal_Unicode(Hex(field[i + 1]) * 16 + Hex(field[i + 2])));
      i += 2;
    } else {
      out.append(field[i]);
    }
  }
  return out.makeStringAndClear();
}

OUString Stored() { return utl::ConfigurationStore::get().getString(Node(), Property(), OUString()); }

}  // namespace

bool RecoveryList::IsEmpty() const { return Stored().isEmpty(); }

bool RecoveryList::TakeNext(RecoveryEntry& entry) {
  OUString list = Stored();
  if (list.isEmpty()) return false;
  // For "a;b;c|d;e;f" the cut is at 5: "a;b;c" is taken and "d;e;f" stays. This works on the raw
  // text because Add escapes separators inside fields.
  sal_Int32 end = list.indexOf(u'|');
  OUString first = end < 0 ? list : list.copy(0, end);
  sal_Int32 index = 0;
  // Split first, unescape after, or an escaped ';' would divide a field. getToken sets index to -1
  // after the last token, so fields missing from a short entry come out empty.
  entry.sourceUrl = Unescaped(first.getToken(0, u';', index));
  entry.filterName = index < 0 ? OUString() : Unescaped(first.getToken(0, u';', index));
  entry.backupUrl = index < 0 ? OUString() : Unescaped(first.getToken(0, u';', index));
  utl::ConfigurationStore& store = utl::ConfigurationStore::get();
  store.setValue(Node(), Property(), end < 0 ? OUString() : list.copy(end + 1));
  // Taken is taken, whatever becomes of the document: a crash right after must not offer it again.
  store.store();
  return true;
}

void RecoveryList::Add(const RecoveryEntry& entry) { Add(std::vector<RecoveryEntry>{entry}); }

void RecoveryList::Add(const std::vector<RecoveryEntry>& entries) {
  if (entries.empty()) return;
  rtl::OUStringBuffer list(Stored());
  for (const RecoveryEntry& entry : entries) {
    // The separator goes only between entries. Even an entry of three empty fields adds ";;", so
    // the list no longer counts as empty.
    if (list.getLength() > 0) list.append(sal_Unicode('|'));
    AppendEscaped(list, entry.sourceUrl);
    list.append(sal_Unicode(';'));
    AppendEscaped(list, entry.filterName);
    list.append(sal_Unicode(';'));
    AppendEscaped(list, entry.backupUrl);
  }
  utl::ConfigurationStore::get().setValue(Node(), Property(), list.makeStringAndClear());
}

OUString InternalOptions::GetCurrentTempURL() const {
  return utl::ConfigurationStore::get().getString(Node(), OUString(u"CurrentTempURL"), OUString());
}

void InternalOptions::SetCurrentTempURL(const OUString& url) {
  utl::ConfigurationStore& store = utl::ConfigurationStore::get();
  store.setValue(Node(), OUString(u"CurrentTempURL"), url);
  store.store();
}
