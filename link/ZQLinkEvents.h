// What the link worker tells the application. The worker never shows a
// window: the implementation posts to the user-interface thread.
#pragma once

class CZQError;

class IZQLinkEvents {
public:
  virtual ~IZQLinkEvents() = default;
  // The link dropped while no command was under way (no caller waits for the
  // error). Called on the worker thread.
  virtual void OnLinkDropped(const CZQError& error) = 0;
};
