// Precompiled header of the window targets: the wxWidgets headers they use.
#pragma once

#include <wx/wx.h>
#include <wx/artprov.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>
#include <wx/evtloop.h>
