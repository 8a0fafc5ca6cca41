// outbound/register.hpp: makes the module's windows known to the window registry by class name,
// so the host's menu and the module's own scripts open them by name.
//
// Call once at start-up, before the frame menu is refreshed (m_main().Refresh()): the menu
// enables an item only when its window's class is registered.
#pragma once

void RegisterOutboundWindows();
