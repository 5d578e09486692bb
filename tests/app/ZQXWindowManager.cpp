// The focus rules of a window manager on a connection of their own, read
// from the X server's notes on the root window's children. Written on XCB:
// its errors come back as events of this connection, whereas an error of an
// Xlib connection would go to the handler the toolkit set for the whole
// process. Kept apart from the toolkit's headers.
#include "tests/app/ZQXWindowManager.h"

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> Reply(T* reply) {
  return XcbReply<T>(reply, &std::free);
}

}  // namespace

class CZQXWindowManager::CImpl {
public:
  CImpl() {
    m_conn = xcb_connect(nullptr, nullptr);
    if (!m_conn || xcb_connection_has_error(m_conn) || pipe(m_stop) != 0) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
    // The map and unmap of every top-level window, from now on; the windows
    // already shown, bottom first, as if they had come in that order.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (auto error = Reply(xcb_request_check(
            m_conn, xcb_change_window_attributes_checked(m_conn, m_root, XCB_CW_EVENT_MASK, &mask))))
      return;
    if (auto tree = Reply(xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, m_root), nullptr))) {
      const xcb_window_t* children = xcb_query_tree_children(tree.get());
      for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = Reply(
            xcb_get_window_attributes_reply(m_conn, xcb_get_window_attributes(m_conn, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect)
          Mapped(children[i]);
      }
    }
    m_thread = std::thread([this] { Run(); });
  }
  ~CImpl() {
    if (m_thread.joinable()) {
      const char stop = 1;
      if (write(m_stop[1], &stop, 1) == 1) m_thread.join();
      else m_thread.detach();
    }
    for (const int fd : m_stop)
      if (fd >= 0) close(fd);
    if (m_conn) xcb_disconnect(m_conn);
  }
  CImpl(const CImpl&) = delete;
  CImpl& operator=(const CImpl&) = delete;

  bool Running() const { return m_thread.joinable(); }

private:
  void Run() {
    pollfd fds[2] = {{xcb_get_file_descriptor(m_conn), POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    for (;;) {
      while (auto event = Reply(xcb_poll_for_event(m_conn))) Handle(*event);
      if (xcb_connection_has_error(m_conn)) return;
      xcb_flush(m_conn);
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents != 0) return;
    }
  }

  void Handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
      case XCB_MAP_NOTIFY: {
        const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        if (map.event != m_root || map.override_redirect) return;
        Mapped(map.window);
        Focus(map.window);
        return;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto& unmap = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
        if (unmap.event == m_root) Unmapped(unmap.window);
        return;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto& destroy = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        if (destroy.event != m_root) return;
        Forget(destroy.window);
        m_owner.erase(destroy.window);
        return;
      }
      default: return;  // errors of requests on windows that went meanwhile, and the rest
    }
  }

  // A window is shown: it is the newest, and the window it belongs to is
  // read while the window is there to ask.
  void Mapped(xcb_window_t window) {
    Forget(window);
    m_order.push_back(window);
    auto owner = Reply(xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (owner && owner->format == 32 && xcb_get_property_value_length(owner.get()) >= 4)
      m_owner[window] = *static_cast<const xcb_window_t*>(xcb_get_property_value(owner.get()));
    else
      m_owner.erase(window);
  }

  // A window went: when the keys went with it, they go on to the window it
  // belongs to, else to the last one focused that is still shown.
  void Unmapped(xcb_window_t window) {
    Forget(window);
    auto focus = Reply(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    if (!focus) return;
    const xcb_window_t now = focus->focus;
    if (now != XCB_NONE && now != XCB_INPUT_FOCUS_POINTER_ROOT && now != m_root && now != window) return;
    xcb_window_t next = XCB_NONE;
    if (const auto owner = m_owner.find(window); owner != m_owner.end() && IsMapped(owner->second))
      next = owner->second;
    else if (!m_order.empty())
      next = m_order.back();
    if (next != XCB_NONE) Focus(next);
  }

  void Focus(xcb_window_t window) {
    // The newest focused window is the last in the order.
    Forget(window);
    m_order.push_back(window);
    xcb_set_input_focus(m_conn, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(m_conn);
  }

  void Forget(xcb_window_t window) { m_order.erase(std::remove(m_order.begin(), m_order.end(), window), m_order.end()); }
  bool IsMapped(xcb_window_t window) const {
    return std::find(m_order.begin(), m_order.end(), window) != m_order.end();
  }

  xcb_connection_t* m_conn = nullptr;
  xcb_window_t m_root = XCB_NONE;
  int m_stop[2] = {-1, -1};
  std::thread m_thread;
  std::vector<xcb_window_t> m_order;            // the mapped windows, the one focused last at the end
  std::map<xcb_window_t, xcb_window_t> m_owner;  // a window and the window it is transient for
};

CZQXWindowManager::CZQXWindowManager() : m_pImpl(std::make_unique<CImpl>()) {}

CZQXWindowManager::~CZQXWindowManager() = default;

bool CZQXWindowManager::Running() const { return m_pImpl->Running(); }
