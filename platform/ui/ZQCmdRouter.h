// Command routing. A command (or the request for its menu state) goes along
// one chain of targets: the special pre-routes of a few commands, then the
// active view, that view's node, the job document, the main frame and the
// application. The first target that handles it ends the walk.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The state of a menu item or tool-bar button as update handlers set it.
struct CZQCmdUI {
  int id = 0;
  bool enabled = true;
  std::optional<bool> checked;
  std::optional<std::string> text;
  void Enable(bool on = true) { enabled = on; }
  void SetCheck(bool on) { checked = on; }
  void SetText(std::string t) { text = std::move(t); }
};

// Anything that takes commands: views, nodes, the document, frame and app.
class IZQCmdTarget {
public:
  virtual ~IZQCmdTarget() = default;
  // Runs the command; true when this target handles it.
  virtual bool OnCommand(int id) = 0;
  // Sets the command's state; true when this target handles it.
  virtual bool OnUpdateCmdUI(CZQCmdUI& ui) = 0;
};

// A target made of two tables: handlers and update handlers by command id.
class CZQCmdMap : public IZQCmdTarget {
public:
  using Handler = std::function<void()>;
  using Updater = std::function<void(CZQCmdUI&)>;
  // A second registration of the same id replaces the first.
  void On(int id, Handler handler, Updater updater = nullptr);
  void OnRange(int first, int last, std::function<void(int)> handler, Updater updater = nullptr);
  bool OnCommand(int id) override;
  // An update handler that ends in an error the user could be shown (see
  // ZQUserErrorOf) leaves the command disabled; nothing is thrown or shown.
  bool OnUpdateCmdUI(CZQCmdUI& ui) override;

private:
  struct Entry {
    int first, last;
    std::function<void(int)> handler;
    Updater updater;
  };
  std::vector<Entry> m_entries;
  const Entry* Find(int id) const;
};

class CZQCmdRouter {
public:
  // The link of the chain; a getter returning null skips it.
  using Getter = std::function<IZQCmdTarget*()>;
  enum Slot { ActiveView, ViewNode, Document, Frame, App, SlotCount };

  void SetTarget(Slot slot, Getter getter) { m_slots[slot] = std::move(getter); }
  // Commands `ids` go first to the target of `getter`.
  void AddPreRoute(std::vector<int> ids, Getter getter);
  void ClearPreRoutes() { m_preRoutes.clear(); }

  bool Route(int id);
  // The state of the command; false when no target handles it (the toolkit
  // then disables the item). A target that cannot tell it leaves the
  // command disabled: the state is asked on every idle and shows nothing.
  bool UpdateUI(CZQCmdUI& ui);

private:
  template <class F> bool Walk(int id, F&& visit);
  struct PreRoute {
    std::vector<int> ids;
    Getter getter;
  };
  std::vector<PreRoute> m_preRoutes;
  Getter m_slots[SlotCount];
};
