// What the panel identity structures ask of the application's panel link:
// whether the connected panel's configuration password is set, and the
// configuration-information record the link read from the panel.
#pragma once

class CZQSCUConfigInfo;

class IZQPanelLinkState {
public:
  virtual ~IZQPanelLinkState() = default;
  // 1 when the connected panel's configuration password is set.
  virtual int GetPasswordState() const = 0;
  // The configuration-information record read from the panel.
  virtual const CZQSCUConfigInfo& GetConfigInfo() const = 0;
};
