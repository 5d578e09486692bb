#include "platform/ui/wx/ZQLayOutNow.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <dlfcn.h>
#include <glib-object.h>

void ZQLayOutNow(wxWindow* window) {
  // The toolkit's layout of a window, found in the running program (the
  // window framework has loaded the toolkit).
  using CheckResize = void (*)(gpointer container);
  static const auto checkResize = reinterpret_cast<CheckResize>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
  wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
  if (!checkResize || !top || !top->IsShown()) return;
  const GType container = g_type_from_name("GtkContainer");
  gpointer widget = top->GetHandle();
  if (widget && container && G_TYPE_CHECK_INSTANCE_TYPE(widget, container)) checkResize(widget);
}
