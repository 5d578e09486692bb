-- Sample job 1: "Harbour View Tower", a ZQ-6400-KR (product type 5, model 21,
-- system type 6, ULI parameters). It uses every kind of row the ZQ-6400-KR
-- structures read: a master CPU of type 8 with its pair of zone LED frames,
-- an LCD annunciator (CPU 1, type 19) with a 96-LED frame and an LED
-- annunciator (CPU 2, type 16) with a 24-switch frame; the I/O loop 0 with
-- its base adder and two KR loops; input and output circuits with
-- multi-point devices; correlations to outputs, output zones and statuses;
-- bypass groups; LED groups with every kind of member a ZQ-6400-KR display
-- takes; a proving group; the dialer and intervals. Only rows that a view of
-- the ZQ-6400-KR shows and edits: no hazard zones, custom messages or
-- manual-control groups. Template of model 21 (ULI).

INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType], [JobGUID]) VALUES
  (1, 'Harbour View Tower', 1, 5, '{guid {3F2A8C41-9D0E-4B7A-A1C3-5E6F70819203}}');

INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status], [ChangedBy], [VersionGUID]) VALUES
  (1, 1, '2025-01-14 10:30:00', 'Commissioned configuration', 0, 1, 'Installer',
   '{guid {8B4D2E6F-1A3C-4E5D-9F70-A1B2C3D4E5F6}}');

INSERT INTO [Options] ([JobID], [VersionNo], [DevParamType], [TwoStage], [GARelay], [MonAlert], [FireDrill],
    [ManSigSil], [ClassAIpts], [AutoAftHrs], [ClassALoop], [LCUDevFlash], [DriftComp], [SigSilInhibTm],
    [AutoGATm], [AutoSigSilTm], [GARate], [PSRate], [LongCode], [DelayCode], [CodedSystem], [ProvingCktTm],
    [AlmXmitSil], [PowerfailDelayTm], [ClassATel], [SystemType], [Model], [AutoDiscntCorr], [SignalCrtIso],
    [WaterflowRetOp], [ComSupvRelay], [StrobeType], [ClockAdjust], [DaylightSaving], [PosAlmSeqGlobalFlag],
    [PortProtocol], [PortBaudRate], [ARBuzzSilence], [SubsequentAlarmPerZone], [COTakePriority],
    [SubsAlarmTm], [AutoSuiteResoundTm]) VALUES
  (1, 1, 0, 0, 0, 0, 1,
   1, 0, 1, 0, 1, 0, 60,
   -1, 600, 2, 1, 0, 0, 0, 30,
   0, 0, 0, 6, 21, 1, 0,
   1, 0, 1, 0, 1, 0,
   0, 9600, 1, 0, 0,
   10, 300);

INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Printer], [ReportFF], [Tag], [ManEnableMenu], [IncrLampTest], [Language]) VALUES
  (1, 1, 0, 8,  1, 0, 'Main Panel',           1, 0, 0),
  (1, 1, 1, 19, 0, 0, 'Lobby Annunciator',    0, 0, 0),
  (1, 1, 2, 16, 0, 0, 'Security Desk',        0, 0, 0);

INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) VALUES
  (1, 1, 0, 5, 0, 0),
  (1, 1, 1, 8, 0, 1),
  (1, 1, 2, 8, 0, 1);

INSERT INTO [CktAdders] ([JobID], [VersionNo], [LoopNo], [AdderNo], [AdderType]) VALUES
  (1, 1, 0, 0, 0);

-- Advanced sensitivity settings of the KR detectors (Threshold = level).
INSERT INTO [AdvProperties] ([JobID], [VersionNo], [Index], [DevType], [Mode], [Threshold], [ParamA], [ParamB]) VALUES
  (1, 1, 100, 2304, 2, 29, 0, 0),
  (1, 1, 101, 2304, 2, 22, 0, 0),
  (1, 1, 102, 2312, 3, 29, 0, 0);

-- Input circuits. Multi-point devices: the photo/heat detector at 3 and the
-- multi-sensor at loop 2 address 1 have a heat element (2323) at address +241,
-- the dual input module at 7 its second input (2311) at 248; a primary's
-- PrimDevAddr is the address of its second point, a point's that of its
-- primary.
INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType],
    [Silenceable], [2ndStage], [DaySens], [NightSens], [RemoteSw], [Tag], [Code], [CodeCycles], [EnableRqd],
    [RateOfRise], [PosAlmSeq], [ClassA], [AdvDayParamIdx], [AdvNightParamIdx], [LEDOff], [PrimDevAddr], [DevOptions]) VALUES
  (1, 1, 0,  1, 1,   2304, 0,  1, 0, 29, 22, 0,  'Lobby Smoke',           0,      0, 0, 0, 1, 0, 100, 101, 0, -1,  0),
  (1, 1, 1,  1, 2,   2304, 0,  1, 0, 29, 22, 0,  'Corridor Smoke',        0,      0, 0, 0, 0, 0, 100, 101, 0, -1,  0),
  (1, 1, 2,  1, 3,   2305, 0,  1, 0, 29, 29, 0,  'Kitchen Photo/Heat',    0,      0, 0, 0, 0, 0, -1,  -1,  0, 244, 0),
  (1, 1, 3,  1, 244, 2323, 12, 1, 0, 0,  0,  0,  'Kitchen Heat',          0,      0, 0, 0, 0, 0, -1,  -1,  0, 3,   0),
  (1, 1, 4,  1, 4,   2306, 2,  0, 0, 0,  0,  0,  'Sprinkler Flow',        0,      0, 0, 0, 0, 0, -1,  -1,  0, -1,  0),
  (1, 1, 5,  1, 5,   2314, 3,  0, 0, 0,  0,  0,  'Valve Tamper',          0,      0, 0, 0, 0, 0, -1,  -1,  0, -1,  0),
  (1, 1, 6,  1, 6,   2309, 1,  1, 0, 0,  0,  0,  'Manual Station 1',      4660,   2, 0, 0, 0, 0, -1,  -1,  0, -1,  0),
  (1, 1, 7,  1, 7,   2310, 6,  0, 0, 0,  0,  0,  'Door Monitor A',        0,      0, 0, 0, 0, 0, -1,  -1,  0, 248, 0),
  (1, 1, 8,  1, 248, 2311, 6,  0, 0, 0,  0,  0,  'Door Monitor B',        0,      0, 0, 0, 0, 0, -1,  -1,  0, 7,   0),
  (1, 1, 9,  1, 10,  2317, 0,  1, 0, 25, 25, 0,  'Atrium Beam',           0,      0, 0, 0, 0, 0, -1,  -1,  0, -1,  0),
  (1, 1, 10, 2, 1,   2312, 0,  1, 0, 29, 29, 0,  'Office 201 Multi',      0,      0, 0, 0, 0, 0, 102, 102, 0, 242, 0),
  (1, 1, 11, 2, 242, 2323, 12, 1, 0, 0,  0,  0,  'Office 201 Heat',       0,      0, 0, 0, 0, 0, -1,  -1,  0, 1,   0),
  (1, 1, 12, 2, 3,   2321, 0,  1, 0, 29, 29, 0,  'Server Room Ion',       0,      0, 0, 0, 0, 0, -1,  -1,  0, -1,  0),
  (1, 1, 13, 2, 4,   2326, 12, 1, 0, 29, 29, 0,  'Boiler Room Heat',      0,      0, 0, 0, 0, 0, -1,  -1,  0, -1,  0),
  (1, 1, 14, 2, 5,   2306, 1,  1, 0, 0,  0,  9,  'Pull Station 2',        0,      0, 0, 0, 0, 0, -1,  -1,  0, -1,  0);

-- Output circuits: the four base signal circuits of loop 0 (addresses 1-4),
-- a dual relay (2307 with its second relay 2322 at 262) and an eight relay
-- module (2316 with its seven points at 263-269).
INSERT INTO [OutputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType],
    [Silenceable], [Tag], [NonCoded], [AuxReset], [Delay], [ClassA], [LEDOff], [PrimDevAddr], [DevOptions]) VALUES
  (1, 1, 0,  0, 1,   514,  13, 1, 'Signals Floor 1',   0, 0, 0, 0, 0, -1,  0),
  (1, 1, 1,  0, 2,   514,  13, 1, 'Signals Floor 2',   0, 0, 0, 0, 0, -1,  0),
  (1, 1, 2,  0, 3,   514,  13, 1, 'Signals Floor 3',   0, 0, 0, 1, 0, -1,  0),
  (1, 1, 3,  0, 4,   514,  14, 1, 'Strobes Atrium',    0, 0, 0, 0, 0, -1,  0),
  (1, 1, 4,  1, 20,  2308, 15, 0, 'Elevator Recall',   1, 0, 0, 0, 0, -1,  0),
  (1, 1, 5,  1, 21,  2307, 15, 0, 'Fan Shutdown A',    1, 0, 0, 0, 0, 262, 0),
  (1, 1, 6,  1, 262, 2322, 15, 0, 'Fan Shutdown B',    1, 0, 0, 0, 1, 21,  0),
  (1, 1, 7,  1, 22,  2316, 15, 0, 'Damper 1',          1, 0, 0, 0, 0, 263, 0),
  (1, 1, 8,  1, 263, 2318, 15, 0, 'Damper 2',          1, 0, 0, 0, 0, 22,  0),
  (1, 1, 9,  1, 264, 2318, 15, 0, 'Damper 3',          1, 0, 0, 0, 0, 22,  0),
  (1, 1, 10, 1, 265, 2318, 15, 0, 'Damper 4',          1, 0, 0, 0, 0, 22,  0),
  (1, 1, 11, 1, 266, 2319, 15, 0, 'Damper 5',          1, 0, 0, 0, 0, 22,  0),
  (1, 1, 12, 1, 267, 2319, 15, 0, 'Damper 6',          1, 0, 0, 0, 0, 22,  0),
  (1, 1, 13, 1, 268, 2320, 15, 0, 'Damper 7',          1, 0, 0, 0, 0, 22,  0),
  (1, 1, 14, 1, 269, 2320, 15, 0, 'Damper 8',          1, 0, 0, 0, 0, 22,  0),
  (1, 1, 15, 2, 20,  2308, 13, 1, 'Sounder Floor 2',   0, 0, 5, 0, 0, -1,  0);

INSERT INTO [OutputZones] ([JobID], [VersionNo], [CktNo], [DevAddr], [ProcessType], [Silenceable], [Tag], [AuxReset]) VALUES
  (1, 1, 0, 1, 13, 1, 'Evacuation Signals', 0),
  (1, 1, 1, 2, 15, 0, 'Smoke Control',      1);

-- Outputs that join a zone take no other correlation; a multi-point output
-- joins with all its points.
INSERT INTO [OptZnCorrs] ([JobID], [VersionNo], [OptCkt], [OptZnCkt]) VALUES
  (1, 1, 0, 0), (1, 1, 1, 0),
  (1, 1, 5, 1), (1, 1, 6, 1),
  (1, 1, 7, 1), (1, 1, 8, 1), (1, 1, 9, 1), (1, 1, 10, 1),
  (1, 1, 11, 1), (1, 1, 12, 1), (1, 1, 13, 1), (1, 1, 14, 1);

INSERT INTO [IptOptZnCorrs] ([JobID], [VersionNo], [IptCkt], [OptZnCkt]) VALUES
  (1, 1, 0, 0), (1, 1, 0, 1),
  (1, 1, 1, 0),
  (1, 1, 9, 1);

INSERT INTO [IOCorrs] ([JobID], [VersionNo], [IptCkt], [OptCkt]) VALUES
  (1, 1, 0, 4),
  (1, 1, 2, 2), (1, 1, 2, 3),
  (1, 1, 4, 2), (1, 1, 4, 3), (1, 1, 4, 4),
  (1, 1, 6, 2), (1, 1, 6, 3),
  (1, 1, 10, 15),
  (1, 1, 12, 15),
  (1, 1, 14, 2), (1, 1, 14, 15);

INSERT INTO [StatusCorrs] ([JobID], [VersionNo], [Status], [OptCkt]) VALUES
  (1, 1, 2, 4),
  (1, 1, 4, 15);

INSERT INTO [StatusOptZnCorrs] ([JobID], [VersionNo], [Status], [OptZnCkt]) VALUES
  (1, 1, 6, 0);

INSERT INTO [StatusFlags] ([JobID], [VersionNo], [Status], [2ndStage], [Silenceable], [EnableRqd]) VALUES
  (1, 1, 2,  0, 1, 0),
  (1, 1, 3,  0, 1, 0),
  (1, 1, 45, 0, 1, 0),
  (1, 1, 52, 0, 1, 0),
  (1, 1, 53, 0, 1, 0),
  (1, 1, 54, 1, 1, 0);

INSERT INTO [BypGrps] ([JobID], [VersionNo], [BypGrpNo], [Tag], [LEDGrp]) VALUES
  (1, 1, 1, 'Floor 1 Bypass', 6),
  (1, 1, 2, 'Kitchen Bypass', 25);

INSERT INTO [BypIptCkts] ([JobID], [VersionNo], [BypGrpNo], [CktNo]) VALUES
  (1, 1, 1, 0), (1, 1, 1, 1),
  (1, 1, 2, 2), (1, 1, 2, 3);

INSERT INTO [BypOptCkts] ([JobID], [VersionNo], [BypGrpNo], [CktNo]) VALUES
  (1, 1, 1, 0);

-- Proving: the elevator recall (output 4) is proven by the second input of
-- the door monitor (input 8); the switch frame of CPU 2 lets the output's
-- Proving page show and edit it, and LED group 8 shows the group.
INSERT INTO [ProvingCtrl] ([JobID], [VersionNo], [ProvingGrp], [OptCkt], [Tag]) VALUES
  (1, 1, 0, 4, '');

INSERT INTO [ProvingIpts] ([JobID], [VersionNo], [ProvingGrp], [IptCkt], [MatchState]) VALUES
  (1, 1, 0, 8, 1);

-- The main panel's display (CPU 0, display row CPU 0 + 8). Its messages are
-- three lines of 20 characters, padded with blanks as the form stores them.
INSERT INTO [DisplayConfig] ([JobID], [VersionNo], [CPUNo], [TimeFmt], [PassCode1], [PassCode2], [PassCode3],
    [SysNormalMsg], [AfterHrsMsg], [ALReports], [ALAuxBypass], [ALDevBypass], [ALLoopBypass], [ALWalkTest],
    [ALSetAfterHrs], [ALSetTimeDate], [ALClrEventLog], [ALClrVerifCnt], [ALAutoProgram], [Tag],
    [ALManualEnable], [ALDaylightAndClock], [ALDiallerConfig], [ALDiallerTest], [ALGroupBypass], [ALPanelConfig]) VALUES
  (1, 1, 8, 0, '1111', '2222', '3333', printf('%-60s', 'Harbour View Tower'), printf('%-60s', 'After Hours Mode'),
   1, 2, 2, 3, 3, 2, 2, 3, 3, 3, 'Main Display', 2, 2, 3, 2, 2, 3);

-- Display frames: CPU 0 the pair of zone LED frames (type 0) that model 21
-- holds; CPU 1 its LCD display (type 12) and a 96-LED frame (type 13, two
-- LEDs per item); CPU 2 its annunciator frame (type 4) and a 24-switch frame
-- (type 14) whose switches bypass zones. Switches other than the
-- annunciators' common controls have no place on a ZQ-6400-KR.
INSERT INTO [DisplayFrames] ([JobID], [VersionNo], [CPUNo], [FrameNo], [FrameType]) VALUES
  (1, 1, 0, 0, 0),
  (1, 1, 0, 1, 0),
  (1, 1, 1, 0, 12),
  (1, 1, 1, 1, 13),
  (1, 1, 2, 0, 4),
  (1, 1, 2, 1, 14);

-- LED groups. Zone LEDs come in pairs (a zone type, then type 10), bypass
-- LEDs in pairs (94, 95). Status and queue groups are shared by every LED
-- that shows the status in this version; 11 is the shared default group.
INSERT INTO [LedDefinitions] ([JobID], [VersionNo], [LedGrp], [AllActive], [Alert], [SomeActive], [PreAlarm],
    [Unbypass], [ManCtrl0], [ManCtrl1], [ManCtrl2], [Trouble], [Tag], [LedType])
WITH g(grp, lt, tag) AS (VALUES
  (0,  88, 'Lobby Smoke'),
  (1,  10, ''),
  (2,  88, 'Corridor Smoke'),
  (3,  10, ''),
  (4,  92, 'Floor 1-2 Signals'),
  (5,  10, ''),
  (6,  94, 'Floor 1 Bypass'),
  (7,  95, ''),
  (8,  93, 'Elevator Recall'),
  (9,  10, ''),
  (10, 23, 'Signals Silenced'),
  (11, 28, ''),
  (12, 20, 'Alarm Queue'),
  (13, 26, 'Fire Drill'),
  (14, 21, 'Supervisory Queue'),
  (15, 22, 'Trouble Queue'),
  (16, 27, 'Monitor Queue'),
  (17, 25, 'Auxiliary Disconnect'),
  (18, 24, 'AC Power'),
  (19, 22, 'System Trouble'),
  (20, 22, 'Ground Fault'),
  (21, 88, 'Lobby Smoke'),
  (22, 10, ''),
  (23, 89, 'Valve Tamper'),
  (24, 10, ''),
  (25, 94, 'Kitchen Bypass'),
  (26, 95, ''),
  (27, 88, 'Kitchen Photo/Heat'),
  (28, 10, ''))
SELECT 1, 1, g.grp, t.[AllActive], t.[Alert], t.[SomeActive], t.[PreAlarm], t.[Unbypass],
       t.[ManCtrl0], t.[ManCtrl1], t.[ManCtrl2], t.[Trouble], g.tag, t.[LedType]
  FROM g JOIN [SYSLedTypes] AS t ON t.[LedType] = g.lt
 ORDER BY g.grp;

INSERT INTO [LedLookup] ([JobID], [VersionNo], [CPUNo], [FrameNo], [LedNo], [LedGrp]) VALUES
  -- CPU 0, frame 0 (type 0): zone, signal, bypass and proving LEDs
  (1, 1, 0, 0, 0, 0),   (1, 1, 0, 0, 1, 1),
  (1, 1, 0, 0, 2, 2),   (1, 1, 0, 0, 3, 3),
  (1, 1, 0, 0, 4, 4),   (1, 1, 0, 0, 5, 5),
  (1, 1, 0, 0, 6, 6),   (1, 1, 0, 0, 7, 7),
  (1, 1, 0, 0, 8, 8),   (1, 1, 0, 0, 9, 9),
  -- CPU 1, frame 0 (type 12): the standard switches and LEDs of CPU type 19
  (1, 1, 1, 0, 0, 11),
  (1, 1, 1, 0, 1, 12),
  (1, 1, 1, 0, 2, 18),
  (1, 1, 1, 0, 3, 19),
  (1, 1, 1, 0, 4, 10),
  (1, 1, 1, 0, 5, 11),
  (1, 1, 1, 0, 6, 13),
  (1, 1, 1, 0, 7, 20),
  (1, 1, 1, 0, 8, 11),
  (1, 1, 1, 0, 9, 14),
  (1, 1, 1, 0, 10, 15),
  (1, 1, 1, 0, 11, 16),
  (1, 1, 1, 0, 12, 17),
  -- CPU 1, frame 1 (type 13): zone and status LEDs
  (1, 1, 1, 1, 0, 21),  (1, 1, 1, 1, 1, 22),
  (1, 1, 1, 1, 2, 23),  (1, 1, 1, 1, 3, 24),
  (1, 1, 1, 1, 4, 15),
  -- CPU 2, frame 0 (type 4): the standard switches and LEDs of CPU type 16,
  -- then a zone pair at LED 12
  (1, 1, 2, 0, 0, 18),
  (1, 1, 2, 0, 1, 12),
  (1, 1, 2, 0, 2, 11),
  (1, 1, 2, 0, 3, 10),
  (1, 1, 2, 0, 4, 11),
  (1, 1, 2, 0, 5, 13),
  (1, 1, 2, 0, 6, 14),
  (1, 1, 2, 0, 7, 15),
  (1, 1, 2, 0, 8, 19),
  (1, 1, 2, 0, 9, 11),
  (1, 1, 2, 0, 10, 12),
  (1, 1, 2, 0, 11, 15),
  (1, 1, 2, 0, 12, 27), (1, 1, 2, 0, 13, 28),
  -- CPU 2, frame 1 (type 14): switch 0 bypasses the kitchen (LEDs 0 and 1)
  (1, 1, 2, 1, 0, 25),  (1, 1, 2, 1, 1, 26);

INSERT INTO [LedIpts] ([JobID], [VersionNo], [LedGrp], [IptCkt], [ChkActive]) VALUES
  (1, 1, 0, 0, 0),  (1, 1, 1, 0, 0),
  (1, 1, 2, 1, 0),  (1, 1, 3, 1, 0),
  (1, 1, 21, 0, 0), (1, 1, 22, 0, 0),
  (1, 1, 23, 5, 0), (1, 1, 24, 5, 0),
  (1, 1, 27, 2, 0), (1, 1, 28, 2, 0);

INSERT INTO [LedOpts] ([JobID], [VersionNo], [LedGrp], [OptCkt], [ChkActive]) VALUES
  (1, 1, 4, 0, 0), (1, 1, 4, 1, 0),
  (1, 1, 5, 0, 0), (1, 1, 5, 1, 0),
  (1, 1, 8, 4, 0), (1, 1, 9, 4, 0);

INSERT INTO [LedComCtlStat] ([JobID], [VersionNo], [LedGrp], [Status]) VALUES
  (1, 1, 10, 5),
  (1, 1, 12, 2),
  (1, 1, 13, 6),
  (1, 1, 14, 3),
  (1, 1, 15, 4),
  (1, 1, 17, 9),
  (1, 1, 18, 1),
  (1, 1, 19, 7),
  (1, 1, 20, 8);

INSERT INTO [LedQueueStat] ([JobID], [VersionNo], [LedGrp], [Status], [Type]) VALUES
  (1, 1, 12, 2, 44),   (1, 1, 12, 1, 44),
  (1, 1, 14, 8, 44),   (1, 1, 14, 4, 44),
  (1, 1, 15, 32, 44),  (1, 1, 15, 16, 44),
  (1, 1, 16, 128, 44), (1, 1, 16, 64, 44);

INSERT INTO [LedProvingStat] ([JobID], [VersionNo], [LedGrp], [ProvingGrp]) VALUES
  (1, 1, 8, 0);

-- Switches: the standard switches of the annunciators.
INSERT INTO [SwComCtrl] ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo], [SwType], [Switch]) VALUES
  (1, 1, 1, 0, 8,  64, 3),
  (1, 1, 1, 0, 9,  64, 2),
  (1, 1, 1, 0, 10, 64, 1),
  (1, 1, 1, 0, 11, 64, 4),
  (1, 1, 1, 0, 12, 64, 5),
  (1, 1, 1, 0, 13, 65, 8),
  (1, 1, 1, 0, 14, 65, 9),
  (1, 1, 1, 0, 15, 65, 10),
  (1, 1, 1, 0, 16, 65, 11),
  (1, 1, 1, 0, 17, 64, 6),
  (1, 1, 2, 0, 0,  64, 3),
  (1, 1, 2, 0, 1,  64, 2),
  (1, 1, 2, 0, 2,  64, 1),
  (1, 1, 2, 0, 3,  64, 4),
  (1, 1, 2, 0, 4,  64, 5),
  (1, 1, 2, 0, 5,  65, 8),
  (1, 1, 2, 0, 6,  65, 10);

INSERT INTO [DialerConfig] ([JobID], [VersionNo], [AccountID1], [Telephone1], [ReportFormat1], [AccountID2],
    [Telephone2], [ReportFormat2], [Tone1], [Wait1], [Tone2], [Wait2], [AlarmReport], [SupvReport], [TrblReport],
    [ACLossDelay], [Retries], [RingDetCount], [AutoTestHour], [AutoTestMin], [CellTest], [CellTestDay], [Mode],
    [Enable], [AuxDisc]) VALUES
  (1, 1, '4711', '5550142', 1, '4711', '5550199', 1, 1, 1, 1, 1, 1, 1, 1,
   6, 5, 0, 2, 30, 0, 0, 1, 1, 0);

-- Intervals: the after-hours time of day, the day sensitivity time and a
-- holiday of two days (type 3, as the holiday dialog adds it); -1 is any
-- value.
INSERT INTO [Intervals] ([JobID], [VersionNo], [IntervalNo], [Type], [StartMin], [StartHr], [StartDay],
    [StartMon], [StartYr], [StartDow], [EndMin], [EndHr], [EndDay], [EndMon], [EndYr], [EndDow]) VALUES
  (1, 1, 0, 1, 0,  18, -1, -1, -1, -1, 0,  7,  -1, -1, -1, -1),
  (1, 1, 1, 2, 0,  7,  -1, -1, -1, 1,  0,  18, -1, -1, -1, 5),
  (1, 1, 2, 3, -1, -1, 25, 12, 2025, -1, -1, -1, 26, 12, 2025, -1);
