-- Sample job 3: "Riverside Warehouse", a ZQ-6400-KR (product type 5, model
-- 21) listed with ULC parameters (device parameter set 1). Version 1 holds
-- the main panel with its base signal circuits; version 2 adds a KR loop and
-- a CP loop (loop type 1) with a dual-address redaverar detector.
-- Template of model 21 (ULC).

INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType], [JobGUID]) VALUES
  (3, 'Riverside Warehouse', 1, 5, '{guid {0E9B47D2-63A1-4F58-B2C7-9A8D1E3F5064}}');

INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status], [ChangedBy], [VersionGUID]) VALUES
  (3, 1, '2024-11-04 08:15:00', 'Panel and signals',          0, 0, 'Designer',
   '{guid {00000000-0000-0000-0000-000000000000}}'),
  (3, 2, '2024-11-18 16:40:00', 'Detection loops added',      0, 0, 'Designer',
   '{guid {00000000-0000-0000-0000-000000000000}}');

INSERT INTO [Options] ([JobID], [VersionNo], [DevParamType], [GARelay], [SigSilInhibTm], [AutoGATm], [AutoSigSilTm],
    [GARate], [PSRate], [SystemType], [Model], [StrobeType], [PortBaudRate], [SubsAlarmTm], [AutoSuiteResoundTm]) VALUES
  (3, 1, 1, 0, -1, -1, -1, 0, 0, 6, 21, 0, 9600, 10, 300),
  (3, 2, 1, 0, 60, -1, 300, 2, 2, 6, 21, 0, 9600, 10, 300);

INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Tag]) VALUES
  (3, 1, 0, 8, 'Main Panel'),
  (3, 2, 0, 8, 'Main Panel');

INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) VALUES
  (3, 1, 0, 5, 0, 0),
  (3, 2, 0, 5, 0, 0),
  (3, 2, 1, 8, 0, 1),
  (3, 2, 2, 1, 0, 0);

INSERT INTO [CktAdders] ([JobID], [VersionNo], [LoopNo], [AdderNo], [AdderType]) VALUES
  (3, 1, 0, 0, 0),
  (3, 2, 0, 0, 0);

INSERT INTO [OutputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType],
    [Silenceable], [Tag], [NonCoded], [AuxReset], [Delay], [ClassA], [LEDOff], [PrimDevAddr], [DevOptions]) VALUES
  (3, 1, 0, 0, 1,  514, 13, 1, 'Signals Warehouse', 0, 0, 0, 0, 0, -1, 0),
  (3, 1, 1, 0, 2,  514, 13, 1, 'Signals Offices',   0, 0, 0, 0, 0, -1, 0),
  (3, 1, 2, 0, 3,  514, 14, 1, 'Strobes',           0, 0, 0, 0, 0, -1, 0),
  (3, 1, 3, 0, 4,  514, 13, 1, 'Signals Yard',      0, 0, 0, 0, 0, -1, 0),
  (3, 2, 0, 0, 1,  514, 13, 1, 'Signals Warehouse', 0, 0, 0, 0, 0, -1, 0),
  (3, 2, 1, 0, 2,  514, 13, 1, 'Signals Offices',   0, 0, 0, 0, 0, -1, 0),
  (3, 2, 2, 0, 3,  514, 14, 1, 'Strobes',           0, 0, 0, 0, 0, -1, 0),
  (3, 2, 3, 0, 4,  514, 13, 1, 'Signals Yard',      0, 0, 0, 0, 0, -1, 0),
  (3, 2, 4, 2, 10, 263, 15, 0, 'Exhaust Fan',       1, 0, 0, 0, 0, -1, 0),
  (3, 2, 5, 1, 20, 2308, 15, 0, 'Roller Door',      1, 0, 0, 0, 0, -1, 0);

-- The redaverar detector at CP address 2 has its second address at 202.
INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType],
    [Silenceable], [2ndStage], [DaySens], [NightSens], [RemoteSw], [Tag], [Code], [CodeCycles], [EnableRqd],
    [RateOfRise], [PosAlmSeq], [ClassA], [AdvDayParamIdx], [AdvNightParamIdx], [LEDOff], [PrimDevAddr], [DevOptions]) VALUES
  (3, 2, 0, 1, 1,   2304, 0, 1, 0, 29, 29, 0, 'Loading Dock Smoke', 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0),
  (3, 2, 1, 1, 2,   2306, 2, 0, 0, 0,  0,  0, 'Sprinkler Flow',     0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0),
  (3, 2, 2, 2, 1,   259,  0, 1, 0, 29, 29, 0, 'Office Photo',       0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0),
  (3, 2, 3, 2, 2,   264,  0, 1, 0, 22, 22, 0, 'Server Redaverar',   0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0),
  (3, 2, 4, 2, 202, 265,  0, 1, 0, 22, 22, 0, 'Server Redaverar 2', 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0),
  (3, 2, 5, 2, 3,   261,  1, 1, 0, 0,  0,  0, 'Pull Station Office', 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0);

INSERT INTO [IOCorrs] ([JobID], [VersionNo], [IptCkt], [OptCkt]) VALUES
  (3, 2, 0, 0), (3, 2, 0, 2), (3, 2, 0, 5),
  (3, 2, 1, 0), (3, 2, 1, 1), (3, 2, 1, 2), (3, 2, 1, 3),
  (3, 2, 2, 1), (3, 2, 2, 2),
  (3, 2, 3, 1), (3, 2, 3, 4),
  (3, 2, 4, 1), (3, 2, 4, 4),
  (3, 2, 5, 0), (3, 2, 5, 1), (3, 2, 5, 2), (3, 2, 5, 3);

INSERT INTO [StatusFlags] ([JobID], [VersionNo], [Status], [2ndStage], [Silenceable], [EnableRqd]) VALUES
  (3, 1, 45, 0, 1, 0),
  (3, 2, 45, 0, 1, 0);

INSERT INTO [DisplayConfig] ([JobID], [VersionNo], [CPUNo], [TimeFmt], [PassCode1], [PassCode2], [PassCode3],
    [SysNormalMsg], [AfterHrsMsg], [ALReports], [ALAuxBypass], [ALDevBypass], [ALLoopBypass], [ALWalkTest],
    [ALSetAfterHrs], [ALSetTimeDate], [ALClrEventLog], [ALClrVerifCnt], [ALAutoProgram], [Tag],
    [ALManualEnable], [ALDaylightAndClock], [ALDiallerConfig], [ALDiallerTest], [ALGroupBypass], [ALPanelConfig]) VALUES
  (3, 1, 8, 2, '1000', '2000', '3000', printf('%-60s', 'Riverside Warehouse'), printf('%-60s', 'Warehouse Closed'),
   1, 2, 2, 2, 3, 2, 2, 3, 3, 3, 'Main Display', 2, 2, 3, 2, 2, 3),
  (3, 2, 8, 2, '1000', '2000', '3000', printf('%-60s', 'Riverside Warehouse'), printf('%-60s', 'Warehouse Closed'),
   1, 2, 2, 2, 3, 2, 2, 3, 3, 3, 'Main Display', 2, 2, 3, 2, 2, 3);

INSERT INTO [DisplayFrames] ([JobID], [VersionNo], [CPUNo], [FrameNo], [FrameType]) VALUES
  (3, 1, 0, 0, 0),
  (3, 1, 0, 1, 0),
  (3, 2, 0, 0, 0),
  (3, 2, 0, 1, 0);

INSERT INTO [LedDefinitions] ([JobID], [VersionNo], [LedGrp], [AllActive], [Alert], [SomeActive], [PreAlarm],
    [Unbypass], [ManCtrl0], [ManCtrl1], [ManCtrl2], [Trouble], [Tag], [LedType])
WITH g(grp, lt, tag) AS (VALUES
  (0, 88, 'Loading Dock Smoke'),
  (1, 10, ''),
  (2, 88, 'Server Redaverar'),
  (3, 10, ''))
SELECT 3, 2, g.grp, t.[AllActive], t.[Alert], t.[SomeActive], t.[PreAlarm], t.[Unbypass],
       t.[ManCtrl0], t.[ManCtrl1], t.[ManCtrl2], t.[Trouble], g.tag, t.[LedType]
  FROM g JOIN [SYSLedTypes] AS t ON t.[LedType] = g.lt
 ORDER BY g.grp;

INSERT INTO [LedLookup] ([JobID], [VersionNo], [CPUNo], [FrameNo], [LedNo], [LedGrp]) VALUES
  (3, 2, 0, 0, 0, 0), (3, 2, 0, 0, 1, 1),
  (3, 2, 0, 0, 2, 2), (3, 2, 0, 0, 3, 3);

INSERT INTO [LedIpts] ([JobID], [VersionNo], [LedGrp], [IptCkt], [ChkActive]) VALUES
  (3, 2, 0, 0, 0), (3, 2, 1, 0, 0),
  (3, 2, 2, 3, 0), (3, 2, 2, 4, 0), (3, 2, 3, 3, 0), (3, 2, 3, 4, 0);

INSERT INTO [Intervals] ([JobID], [VersionNo], [IntervalNo], [Type], [StartMin], [StartHr], [StartDay],
    [StartMon], [StartYr], [StartDow], [EndMin], [EndHr], [EndDay], [EndMon], [EndYr], [EndDow]) VALUES
  (3, 2, 0, 1, 30, 17, -1, -1, -1, -1, 0, 6, -1, -1, -1, -1);
