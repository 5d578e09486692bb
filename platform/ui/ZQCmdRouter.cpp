#include "platform/ui/ZQCmdRouter.h"

#include <algorithm>
#include <exception>

#include "core/ZQConfigApp.h"
#include "platform/ui/ZQCmdGuard.h"

namespace {

// The state of a command is asked on every idle: an update handler that
// cannot tell (a row it reads is gone, another program deleted the open
// version, the database cannot be read now) leaves the command disabled and
// shows nothing; the command itself, when the user starts it, says why.
template <class F>
bool UpdateOrDisable(CZQCmdUI& ui, F&& update) {
  try {
    return update();
  } catch (...) {
    const std::optional<CZQError> error = ZQUserErrorOf(std::current_exception());
    if (!error) throw;
    theApp.Trace("CZQCmdUI: the state of command %i cannot be told (error %i): disabled\n", ui.id, error->GetCode());
  }
  ui.Enable(false);
  return true;
}

}  // namespace

void CZQCmdMap::On(int id, Handler handler, Updater updater) {
  Entry entry{id, id, [h = std::move(handler)](int) { if (h) h(); }, std::move(updater)};
  // A command registered again takes the later handler.
  for (Entry& e : m_entries)
    if (e.first == id && e.last == id) {
      e = std::move(entry);
      return;
    }
  m_entries.push_back(std::move(entry));
}

void CZQCmdMap::OnRange(int first, int last, std::function<void(int)> handler, Updater updater) {
  m_entries.push_back({first, last, std::move(handler), std::move(updater)});
}

const CZQCmdMap::Entry* CZQCmdMap::Find(int id) const {
  for (const Entry& e : m_entries)
    if (id >= e.first && id <= e.last) return &e;
  return nullptr;
}

bool CZQCmdMap::OnCommand(int id) {
  const Entry* e = Find(id);
  if (!e || !e->handler) return false;
  e->handler(id);
  return true;
}

bool CZQCmdMap::OnUpdateCmdUI(CZQCmdUI& ui) {
  const Entry* e = Find(ui.id);
  if (!e) return false;
  return UpdateOrDisable(ui, [&] {
    if (e->updater) e->updater(ui);
    return true;
  });
}

void CZQCmdRouter::AddPreRoute(std::vector<int> ids, Getter getter) {
  m_preRoutes.push_back({std::move(ids), std::move(getter)});
}

template <class F> bool CZQCmdRouter::Walk(int id, F&& visit) {
  for (const PreRoute& pre : m_preRoutes) {
    if (std::find(pre.ids.begin(), pre.ids.end(), id) == pre.ids.end()) continue;
    if (IZQCmdTarget* t = pre.getter ? pre.getter() : nullptr; t && visit(*t)) return true;
  }
  IZQCmdTarget* seen[SlotCount] = {};
  for (int slot = 0; slot < SlotCount; ++slot) {
    IZQCmdTarget* t = m_slots[slot] ? m_slots[slot]() : nullptr;
    if (!t || std::find(seen, seen + slot, t) != seen + slot) continue;  // a target is asked once
    seen[slot] = t;
    if (visit(*t)) return true;
  }
  return false;
}

bool CZQCmdRouter::Route(int id) {
  return Walk(id, [id](IZQCmdTarget& t) { return t.OnCommand(id); });
}

bool CZQCmdRouter::UpdateUI(CZQCmdUI& ui) {
  return UpdateOrDisable(ui, [&] { return Walk(ui.id, [&ui](IZQCmdTarget& t) { return t.OnUpdateCmdUI(ui); }); });
}
