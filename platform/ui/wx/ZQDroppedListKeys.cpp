#include "platform/ui/wx/ZQDroppedListKeys.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <dlfcn.h>
#include <glib-object.h>

#include <wx/combobox.h>

namespace {

// The few toolkit calls the watch needs, found in the running program (the
// window framework has loaded the toolkit); without them nothing is watched.
struct SToolkit {
  using PopupAccessible = gpointer (*)(gpointer combo);
  using AccessibleWidget = gpointer (*)(gpointer accessible);
  using EventUint = gboolean (*)(gconstpointer event, guint* value);
  using EventType = int (*)(gconstpointer event);

  PopupAccessible popupAccessible = nullptr;
  AccessibleWidget accessibleWidget = nullptr;
  EventUint keyval = nullptr;
  EventUint state = nullptr;
  EventType type = nullptr;

  SToolkit() {
    popupAccessible = reinterpret_cast<PopupAccessible>(dlsym(RTLD_DEFAULT, "gtk_combo_box_get_popup_accessible"));
    accessibleWidget = reinterpret_cast<AccessibleWidget>(dlsym(RTLD_DEFAULT, "gtk_accessible_get_widget"));
    keyval = reinterpret_cast<EventUint>(dlsym(RTLD_DEFAULT, "gdk_event_get_keyval"));
    state = reinterpret_cast<EventUint>(dlsym(RTLD_DEFAULT, "gdk_event_get_state"));
    type = reinterpret_cast<EventType>(dlsym(RTLD_DEFAULT, "gdk_event_get_event_type"));
  }
  bool Complete() const { return popupAccessible && accessibleWidget && keyval && state && type; }
};

const SToolkit& Toolkit() {
  static const SToolkit toolkit;
  return toolkit;
}

// The toolkit's event type of a key press and key symbols of the window system.
constexpr int kKeyPress = 8;
constexpr guint kKeyTab = 0xff09;
constexpr guint kKeyLeftTab = 0xfe20;  // Shift+Tab
constexpr guint kKeyPadTab = 0xff89;
constexpr guint kShiftMask = 1;

bool IsA(gpointer object, const char* typeName) {
  const GType type = g_type_from_name(typeName);
  return object && type && G_TYPE_CHECK_INSTANCE_TYPE(object, type);
}

}  // namespace

CZQDroppedListKeys::CZQDroppedListKeys(wxComboBox& combo, std::function<void(bool backwards)> onTab)
    : m_combo(combo), m_onTab(std::move(onTab)) {}

CZQDroppedListKeys::~CZQDroppedListKeys() {
  if (!m_pList) return;
  g_signal_handler_disconnect(m_pList, m_nHandler);
  g_object_unref(m_pList);
}

void CZQDroppedListKeys::Watch() {
  const SToolkit& gtk = Toolkit();
  if (!gtk.Complete() || !IsA(m_combo.GetHandle(), "GtkComboBox")) return;
  gpointer accessible = gtk.popupAccessible(m_combo.GetHandle());
  if (!IsA(accessible, "GtkAccessible")) return;
  gpointer list = gtk.accessibleWidget(accessible);
  if (!list || list == m_pList) return;
  if (m_pList) {
    g_signal_handler_disconnect(m_pList, m_nHandler);
    g_object_unref(m_pList);
  }
  m_pList = g_object_ref(list);
  // The drop-down itself handles the list's keys first and keeps them; the
  // list's events come before that.
  m_nHandler = g_signal_connect(list, "event", G_CALLBACK(&CZQDroppedListKeys::OnEvent), this);
}

int CZQDroppedListKeys::OnEvent(void* widget, void* event, void* self) {
  const SToolkit& gtk = Toolkit();
  guint key = 0, state = 0;
  if (gtk.type(event) != kKeyPress || !gtk.keyval(event, &key) || !gtk.state(event, &state)) return FALSE;
  if (key != kKeyTab && key != kKeyLeftTab && key != kKeyPadTab) return FALSE;
  auto* watch = static_cast<CZQDroppedListKeys*>(self);
  const bool backwards = key == kKeyLeftTab || (state & kShiftMask) != 0;
  // The highlighted entry is chosen as Enter chooses it; the list closes.
  if (g_signal_lookup("activate-current", G_OBJECT_TYPE(widget)) != 0)
    g_signal_emit_by_name(widget, "activate-current", TRUE);
  watch->m_combo.Dismiss();
  watch->m_onTab(backwards);
  return TRUE;
}
