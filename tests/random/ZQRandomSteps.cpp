#include "tests/random/ZQRandomSteps.h"

#include <rapidcheck.h>

#include <algorithm>

#include "jobmodel/ZQClipboard.h"
#include "platform/ui/ZQCmdGuard.h"
#include "tests/random/ZQRandomUser.h"
#include "views/ZQVwBaseList.h"

namespace ZQDraw {

std::string TextOf(int limit);

// The integers of RapidCheck grow with the size of the test case; the user's
// choices do not: every value of the range from the first step on.
int Int(int lo, int hi) { return *rc::gen::resize(rc::kNominalSize, rc::gen::inRange(lo, hi + 1)); }

std::string Open() { return "#" + std::to_string(Int(0, 9999)); }

std::string OneOf(const std::vector<std::string>& texts) { return *rc::gen::elementOf(texts); }

bool Chance(int percent) { return Int(0, 99) < percent; }

std::string Answers() {
  // Shrinks towards every question accepted.
  std::string answers;
  const int count = *rc::gen::weightedElement<int>({{6, 0}, {3, 1}, {1, 3}});
  for (int i = 0; i < count; ++i) answers += *rc::gen::weightedElement<char>({{5, 'y'}, {3, 'n'}, {1, 'c'}, {1, 'd'}});
  return answers;
}

std::string Text(int limit) {
  // A text is kept whole by the shrink: each of its characters would be a
  // test case of its own.
  return *rc::gen::noShrink(rc::gen::exec([limit] { return TextOf(limit); }));
}

std::string TextOf(int limit) {
  const int n = limit > 0 ? limit : 40;
  // The lengths around the limit, in characters.
  const int length = *rc::gen::weightedElement<int>(
      {{2, 0}, {4, Int(1, std::max(1, n - 1))}, {3, n}, {2, std::max(0, n - 1)}, {2, n + 1}});
  const std::string alphabet = *rc::gen::weightedElement<std::string>({
      {6, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "},
      {3, "éèêëàâäçôöùûüÉÈÀÇÖÜñß"},  // the panel's set, two bytes each in UTF-8
      {1, "€™œŒ\"'\\%;,"},            // further characters of the panel's set, and quotes
      {1, "日本ĀĂ☃"},                  // characters the panel cannot show
  });
  // Split the alphabet into its characters (UTF-8 sequences).
  std::vector<std::string> chars;
  for (size_t i = 0; i < alphabet.size();) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(alphabet[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    chars.push_back(alphabet.substr(i, len));
    i += len;
  }
  std::string text;
  std::string first;
  for (int i = 0; i < length; ++i) {
    const std::string& c = chars[static_cast<size_t>(Int(0, static_cast<int>(chars.size()) - 1))];
    if (i == 0) first = c;
    text += c;
  }
  // A leading blank in place of the first character (the whole character:
  // the text stays UTF-8).
  if (!text.empty() && Chance(10)) text = " " + text.substr(first.size());
  return text;
}

std::string Number(int lo, int hi) {
  switch (*rc::gen::weightedElement<int>({{6, 0}, {2, 1}, {2, 2}, {1, 3}, {1, 4}, {1, 5}})) {
    case 0: return std::to_string(Int(lo, hi));
    case 1: return std::to_string(lo);
    case 2: return std::to_string(hi);
    case 3: return std::to_string(Chance(50) ? lo - 1 : hi + 1);
    case 4: return OneOf({"", " ", "00", "1x", "x", "-0", "+1", "99999999999"});
    default: return " " + std::to_string(Int(lo, hi)) + " ";
  }
}

std::string Rows() {
  switch (*rc::gen::weightedElement<int>({{6, 1}, {2, 2}, {1, 0}, {1, 3}})) {
    case 0: return "none";
    case 1: return Open();
    case 2: return Open() + "," + Open();
    default: return Open() + "," + Open() + "," + Open() + "," + Open();
  }
}

void Command(SZQStep& step, const std::string& verb) {
  step.Set("command", verb);
  if (const SZQStepKind* kind = ZQFindStepKind(verb)) {
    SZQStep part;
    kind->draw(part);
    for (const auto& [k, v] : part.args) step.Set(k, v);
  }
}

}  // namespace ZQDraw

std::function<size_t(size_t)> ZQSeededPick(unsigned seed) {
  return [seed](size_t n) mutable -> size_t {
    seed = seed * 1103515245u + 12345u;
    return n == 0 ? 0 : (seed >> 8) % n;
  };
}

const std::vector<SZQStepKind>& ZQStepKinds() {
  static const std::vector<SZQStepKind> kinds = [] {
    std::vector<SZQStepKind> k;
    ZQAddDocSteps(k);
    ZQAddTreeSteps(k);
    ZQAddListSteps(k);
    ZQAddPanelSteps(k);
    ZQAddOutsideSteps(k);
    ZQAddUnseenSteps(k);
    ZQAddCopiesSteps(k);
    ZQAddChainSteps(k);
    ZQAddSecondSteps(k);
    ZQAddSecondDocSteps(k);
    ZQAddImageSteps(k);
    ZQAddFileSteps(k);
    ZQAddStoreUnseenSteps(k);
    ZQAddGapSteps(k);
    return k;
  }();
  return kinds;
}

const SZQStepKind* ZQFindStepKind(const std::string& verb) {
  for (const SZQStepKind& kind : ZQStepKinds())
    if (verb == kind.verb) return &kind;
  return nullptr;
}

SZQStepOutcome ZQRunStepNow(CZQRandomUser& u, SZQStep& step) {
  SZQStepOutcome out;
  const SZQStepKind* kind = ZQFindStepKind(step.verb);
  if (!kind) return out;
  u.SetStep(&step);
  kind->run(u, step, out);
  u.SetStep(nullptr);
  return out;
}

// The step's part under `prefix` as a step of its own kind.
SZQStep ZQStepPart(const SZQStep& s, const std::string& prefix) {
  SZQStep part;
  part.verb = s.Get(prefix);
  for (const auto& [k, v] : s.args)
    if (k.size() > prefix.size() + 1 && k.compare(0, prefix.size() + 1, prefix + ".") == 0)
      part.args.emplace_back(k.substr(prefix.size() + 1), v);
  return part;
}

void ZQDrawStepPart(SZQStep& s, const std::string& prefix, const std::string& verb) {
  s.Set(prefix, verb);
  const SZQStepKind* kind = ZQFindStepKind(verb);
  if (!kind) return;
  SZQStep part;
  kind->draw(part);
  for (const auto& [k, v] : part.args) s.Set(prefix + "." + k, v);
}

// Runs the part as its own step would run (its dialogs and answers), then
// writes the choices it made back under the prefix.
void ZQRunStepPart(CZQRandomUser& u, SZQStep& s, const std::string& prefix, SZQStep& part, SZQStepOutcome& out) {
  const SZQStepKind* kind = ZQFindStepKind(part.verb);
  if (!kind) return;
  u.SetStep(&part);
  u.prompt.SetAnswers(part.Get("answers"));
  u.dialogs.loop.reset();
  u.dialogs.display.reset();
  kind->run(u, part, out);
  u.SetStep(&s);
  for (const auto& [k, v] : part.args) s.Set(prefix + "." + k, v);
  if (!part.note.empty() || !out.ran)
    s.note += (s.note.empty() ? "" : "; ") + prefix + ": " + (out.ran ? part.note : "not run");
}

void ZQDrawCopyFirst(SZQStep& s, const std::string& verb) {
  ZQDrawStepPart(s, "copy", verb);
  if (s.Get("copy.pick") == "any") s.Set("copy.pick", "enabled");
  if (s.Get("copy.rows") == "none") s.Set("copy.rows", ZQDraw::Open());
  s.Set("copy.when", "nothing");
}

void ZQCopyFirstIfNothing(CZQRandomUser& u, SZQStep& s, const std::function<bool()>& anyTakes) {
  if (s.Get("copy", "none") == "none") return;
  if (s.Get("copy.when") == "nothing") {
    if (anyTakes()) {
      ZQNoCopyFirst(s);
      return;
    }
    s.Remove("copy.when");
  }
  SZQStep copy = ZQStepPart(s, "copy");
  SZQStepOutcome copied;
  ZQRunStepPart(u, s, "copy", copy, copied);
  // The paste's dialogs and questions are the step's own.
  u.SetStep(&s);
  u.prompt.SetAnswers(s.Get("answers"));
  u.dialogs.loop.reset();
  u.dialogs.display.reset();
}

void ZQNoCopyFirst(SZQStep& s, const std::string& prefix) {
  const std::string part = prefix + "copy.";
  std::vector<std::string> keys;
  for (const auto& [k, v] : s.args)
    if (k.compare(0, part.size(), part) == 0) keys.push_back(k);
  for (const std::string& k : keys) s.Remove(k);
  s.Set(prefix + "copy", "none");
}

bool ZQTakeDragData(CZQVwBaseList& list, IZQClipboard& data) {
  bool taken = false;
  ZQRunCommand([&] { taken = list.PutSelection(data); });
  return taken;
}
