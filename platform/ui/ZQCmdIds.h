// Command ids of the menus, the tool bar and the accelerators, and the ids of
// the menu resources. Each kind of id lives in its own namespace because the
// numbers of commands, dialogs, controls and strings overlap.
#pragma once

namespace ZQCmd {
enum : int {
  Connect = 32772,
  GetJob = 32774,
  SendJob = 32775,
  ValidateJob = 32776,
  QuickUpdate = 32777,
  ValidateAll = 32779,
  ExtractAllDb = 32783,
  Preferences = 32784,
  BuildJob = 32785,
  BackupDb = 32786,
  CtrlR = 32787,
  ExportJob = 32788,
  OpenJob = 32789,
  BuildRev4CFile = 32791,
  LinkStatistics = 32793,
  PanelInfo = 32794,
  AddItem = 32795,
  DeleteItem = 32796,
  ModifyItem = 32797,
  AddLoopControllers = 32806,
  AddAnnunciators = 32807,
  AddDisplayAdder = 32808,
  NewJob = 32823,
  NewVersion = 32825,
  CorrelateAll = 32826,
  AddCorrelations = 32828,
  BuildOldVersions = 32830,
  RestoreDb = 32832,
  DeleteJobVersion = 32833,
  CompactDb = 32834,
  ImportJob = 32835,
  LogGet = 32838,
  EditJob = 32839,
  LogSend = 32840,
  Trace = 32841,
  LogComms = 32845,
  VersionHistory = 32857,
  CompareJobs = 32860,
  ExternalBus = 32861,
  ConvertJob = 32865,
  DisplayStructure = 32866,
  AddMessage = 32867,
  OpenBackups = 32875,
  OpenMdbFiles = 32876,
  OpenCFiles = 32877,
  ImportTags = 32878,
  ExportTags = 32879,

  PrintSetup = 57606,
  Print = 57607,
  PrintPreview = 57609,
  Copy = 57634,
  Cut = 57635,
  Paste = 57637,
  PasteSpecial = 57639,
  Undo = 57643,
  About = 57664,
  Exit = 57665,
  HelpTopics = 57667,
  ContextHelp = 57669,
  HelpIndex = 57670,
  HelpFinder = 57671,
  NextPane = 57680,
  PrevPane = 57681,
};
}  // namespace ZQCmd

// Menu resources.
namespace ZQMenuRes {
enum : int { MainFrame = 128, PanelNormal = 229, Tools = 230, PanelModify = 231 };
}
