// What the choice of a model asks of a panel's hardware information: the
// hardware-information structure read from a panel answers it.
#pragma once

class IZQPanelHardware {
public:
  virtual ~IZQPanelHardware() = default;
  // Whether the panel has a dialer.
  virtual bool HasDialer() const = 0;
  // Whether the panel has remote annunciator display frames.
  virtual bool HasDisplayFrames() const = 0;
};
