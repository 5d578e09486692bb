-- Sample job 2: "Maple Street Clinic", a ZQ-5190-KR (product type 6, model
-- 22, system type 7, ULI parameters): a master CPU of type 9 with its pair
-- of zone LED frames, an LCD annunciator (CPU 1, type 19) with a 96-LED
-- frame, the I/O loop 0 and one KR loop, and every kind of row the
-- ZQ-5190-KR structures read.
-- Template of model 22 (ULI).

INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType], [JobGUID]) VALUES
  (2, 'Maple Street Clinic', 1, 6, '{guid {C7E1A024-5B3F-4D86-8E29-14F0B6D3A775}}');

INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status], [ChangedBy], [VersionGUID]) VALUES
  (2, 1, '2025-01-21 15:05:00', 'Clinic fit-out', 0, 0, 'Installer',
   '{guid {00000000-0000-0000-0000-000000000000}}');

INSERT INTO [Options] ([JobID], [VersionNo], [DevParamType], [TwoStage], [GARelay], [FireDrill], [ManSigSil],
    [AutoAftHrs], [SigSilInhibTm], [AutoGATm], [AutoSigSilTm], [GARate], [PSRate], [ProvingCktTm],
    [SystemType], [Model], [StrobeType], [DaylightSaving], [PortProtocol], [PortBaudRate], [ARBuzzSilence],
    [SubsAlarmTm], [AutoSuiteResoundTm]) VALUES
  (2, 1, 0, 0, 0, 1, 1,
   0, 30, -1, 300, 2, 2, 20,
   7, 22, 1, 1, 0, 19200, 1,
   10, 300);

INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Printer], [ReportFF], [Tag], [ManEnableMenu], [IncrLampTest], [Language]) VALUES
  (2, 1, 0, 9,  0, 0, 'Main Panel',            1, 1, 0),
  (2, 1, 1, 19, 0, 0, 'Reception Annunciator', 0, 0, 0);

INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) VALUES
  (2, 1, 0, 5, 0, 0),
  (2, 1, 1, 8, 0, 1);

INSERT INTO [CktAdders] ([JobID], [VersionNo], [LoopNo], [AdderNo], [AdderType]) VALUES
  (2, 1, 0, 0, 0);

INSERT INTO [AdvProperties] ([JobID], [VersionNo], [Index], [DevType], [Mode], [Threshold], [ParamA], [ParamB]) VALUES
  (2, 1, 100, 2304, 2, 29, 0, 0),
  (2, 1, 101, 2304, 2, 22, 0, 0);

INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType],
    [Silenceable], [2ndStage], [DaySens], [NightSens], [RemoteSw], [Tag], [Code], [CodeCycles], [EnableRqd],
    [RateOfRise], [PosAlmSeq], [ClassA], [AdvDayParamIdx], [AdvNightParamIdx], [LEDOff], [PrimDevAddr], [DevOptions]) VALUES
  (2, 1, 0, 1, 1,   2304, 0,  1, 0, 29, 22, 0, 'Reception Smoke',    0, 0, 0, 0, 0, 0, 100, 101, 0, -1,  0),
  (2, 1, 1, 1, 2,   2304, 0,  1, 0, 29, 22, 0, 'Waiting Room Smoke', 0, 0, 0, 0, 0, 0, 100, 101, 0, -1,  0),
  (2, 1, 2, 1, 3,   2306, 1,  1, 0, 0,  0,  0, 'Pull Station Exit',  0, 0, 0, 0, 0, 0, -1,  -1,  0, -1,  0),
  (2, 1, 3, 1, 4,   2306, 2,  0, 0, 0,  0,  0, 'Sprinkler Flow',     0, 0, 0, 0, 0, 0, -1,  -1,  0, -1,  0),
  (2, 1, 4, 1, 5,   2314, 3,  0, 0, 0,  0,  0, 'Valve Supervisory',  0, 0, 0, 0, 0, 0, -1,  -1,  0, -1,  0),
  (2, 1, 5, 1, 6,   2325, 0,  1, 0, 29, 29, 0, 'Lab Photo/Heat/CO',  0, 0, 0, 0, 0, 0, -1,  -1,  0, 247, 0),
  (2, 1, 6, 1, 247, 2323, 12, 1, 0, 0,  0,  0, 'Lab Heat',           0, 0, 0, 0, 0, 0, -1,  -1,  0, 6,   0);

INSERT INTO [OutputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType],
    [Silenceable], [Tag], [NonCoded], [AuxReset], [Delay], [ClassA], [LEDOff], [PrimDevAddr], [DevOptions]) VALUES
  (2, 1, 0, 0, 1,   514,  13, 1, 'Signals Ground Floor', 0, 0, 0, 0, 0, -1,  0),
  (2, 1, 1, 0, 2,   514,  13, 1, 'Signals First Floor',  0, 0, 0, 0, 0, -1,  0),
  (2, 1, 2, 0, 3,   514,  14, 1, 'Strobes',              0, 0, 0, 0, 0, -1,  0),
  (2, 1, 3, 0, 4,   514,  13, 1, 'Signals Lab',          0, 0, 0, 0, 0, -1,  0),
  (2, 1, 4, 1, 20,  2308, 15, 0, 'Door Release',         1, 1, 0, 0, 0, -1,  0),
  (2, 1, 5, 1, 21,  2307, 15, 0, 'Air Handler A',        1, 0, 10, 0, 0, 262, 0),
  (2, 1, 6, 1, 262, 2322, 15, 0, 'Air Handler B',        1, 0, 0, 0, 1, 21,  0);

INSERT INTO [OutputZones] ([JobID], [VersionNo], [CktNo], [DevAddr], [ProcessType], [Silenceable], [Tag], [AuxReset]) VALUES
  (2, 1, 0, 1, 13, 1, 'All Signals', 0);

INSERT INTO [OptZnCorrs] ([JobID], [VersionNo], [OptCkt], [OptZnCkt]) VALUES
  (2, 1, 0, 0), (2, 1, 1, 0), (2, 1, 2, 0), (2, 1, 3, 0);

INSERT INTO [IptOptZnCorrs] ([JobID], [VersionNo], [IptCkt], [OptZnCkt]) VALUES
  (2, 1, 0, 0), (2, 1, 1, 0), (2, 1, 2, 0), (2, 1, 3, 0), (2, 1, 5, 0);

INSERT INTO [IOCorrs] ([JobID], [VersionNo], [IptCkt], [OptCkt]) VALUES
  (2, 1, 0, 4),
  (2, 1, 2, 4),
  (2, 1, 5, 5);

INSERT INTO [StatusCorrs] ([JobID], [VersionNo], [Status], [OptCkt]) VALUES
  (2, 1, 2, 4);

INSERT INTO [StatusOptZnCorrs] ([JobID], [VersionNo], [Status], [OptZnCkt]) VALUES
  (2, 1, 6, 0);

INSERT INTO [StatusFlags] ([JobID], [VersionNo], [Status], [2ndStage], [Silenceable], [EnableRqd]) VALUES
  (2, 1, 2,  0, 1, 0),
  (2, 1, 45, 0, 1, 0),
  (2, 1, 52, 0, 1, 0),
  (2, 1, 53, 0, 1, 0),
  (2, 1, 54, 0, 1, 1);

INSERT INTO [BypGrps] ([JobID], [VersionNo], [BypGrpNo], [Tag], [LEDGrp]) VALUES
  (2, 1, 1, 'Lab Bypass', 27);

INSERT INTO [BypIptCkts] ([JobID], [VersionNo], [BypGrpNo], [CktNo]) VALUES
  (2, 1, 1, 5), (2, 1, 1, 6);

INSERT INTO [BypOptCkts] ([JobID], [VersionNo], [BypGrpNo], [CktNo]) VALUES
  (2, 1, 1, 5);

INSERT INTO [DisplayConfig] ([JobID], [VersionNo], [CPUNo], [TimeFmt], [PassCode1], [PassCode2], [PassCode3],
    [SysNormalMsg], [AfterHrsMsg], [ALReports], [ALAuxBypass], [ALDevBypass], [ALLoopBypass], [ALWalkTest],
    [ALSetAfterHrs], [ALSetTimeDate], [ALClrEventLog], [ALClrVerifCnt], [ALAutoProgram], [Tag],
    [ALManualEnable], [ALDaylightAndClock], [ALDiallerConfig], [ALDiallerTest], [ALGroupBypass], [ALPanelConfig]) VALUES
  (2, 1, 8, 1, '1230', '2301', '3012', printf('%-60s', 'Maple Street Clinic'), printf('%-60s', 'Clinic Closed'),
   1, 2, 2, 3, 3, 2, 2, 3, 3, 4, 'Main Display', 2, 2, 3, 2, 2, 4);

-- Display frames: CPU 0 the pair of zone LED frames (type 0) that models
-- 21 and 22 hold; CPU 1 its LCD display (type 12) and a 96-LED frame (type
-- 13, two LEDs per item). Switches other than the annunciator's common
-- controls have no place on a ZQ-5190-KR.
INSERT INTO [DisplayFrames] ([JobID], [VersionNo], [CPUNo], [FrameNo], [FrameType]) VALUES
  (2, 1, 0, 0, 0),
  (2, 1, 0, 1, 0),
  (2, 1, 1, 0, 12),
  (2, 1, 1, 1, 13);

INSERT INTO [LedDefinitions] ([JobID], [VersionNo], [LedGrp], [AllActive], [Alert], [SomeActive], [PreAlarm],
    [Unbypass], [ManCtrl0], [ManCtrl1], [ManCtrl2], [Trouble], [Tag], [LedType])
WITH g(grp, lt, tag) AS (VALUES
  (0,  88, 'Reception Smoke'),
  (1,  10, ''),
  (2,  92, 'All Signals'),
  (3,  10, ''),
  (4,  93, 'Door Release'),
  (5,  10, ''),
  (6,  88, 'Pull Station Exit'),
  (7,  10, ''),
  (8,  88, 'Sprinkler Flow'),
  (9,  10, ''),
  (10, 89, 'Valve Supervisory'),
  (11, 10, ''),
  (12, 23, 'Signals Silenced'),
  (13, 28, ''),
  (14, 26, 'Fire Drill'),
  (15, 20, 'Alarm Queue'),
  (16, 21, 'Supervisory Queue'),
  (17, 22, 'Trouble Queue'),
  (18, 27, 'Monitor Queue'),
  (19, 25, 'Auxiliary Disconnect'),
  (20, 24, 'AC Power'),
  (21, 22, 'System Trouble'),
  (22, 22, 'Ground Fault'),
  (23, 88, 'Waiting Room Smoke'),
  (24, 10, ''),
  (25, 88, 'Lab Photo/Heat/CO'),
  (26, 10, ''),
  (27, 94, 'Lab Bypass'),
  (28, 95, ''))
SELECT 2, 1, g.grp, t.[AllActive], t.[Alert], t.[SomeActive], t.[PreAlarm], t.[Unbypass],
       t.[ManCtrl0], t.[ManCtrl1], t.[ManCtrl2], t.[Trouble], g.tag, t.[LedType]
  FROM g JOIN [SYSLedTypes] AS t ON t.[LedType] = g.lt
 ORDER BY g.grp;

INSERT INTO [LedLookup] ([JobID], [VersionNo], [CPUNo], [FrameNo], [LedNo], [LedGrp]) VALUES
  -- CPU 0, frame 0 (type 0)
  (2, 1, 0, 0, 0, 0),  (2, 1, 0, 0, 1, 1),
  (2, 1, 0, 0, 2, 2),  (2, 1, 0, 0, 3, 3),
  (2, 1, 0, 0, 4, 4),  (2, 1, 0, 0, 5, 5),
  -- CPU 0, frame 1 (type 0)
  (2, 1, 0, 1, 0, 6),  (2, 1, 0, 1, 1, 7),
  (2, 1, 0, 1, 2, 8),  (2, 1, 0, 1, 3, 9),
  (2, 1, 0, 1, 4, 10), (2, 1, 0, 1, 5, 11),
  -- CPU 1, frame 0 (type 12): the standard switches and LEDs of CPU type 19
  (2, 1, 1, 0, 0, 13),
  (2, 1, 1, 0, 1, 15),
  (2, 1, 1, 0, 2, 20),
  (2, 1, 1, 0, 3, 21),
  (2, 1, 1, 0, 4, 12),
  (2, 1, 1, 0, 5, 13),
  (2, 1, 1, 0, 6, 14),
  (2, 1, 1, 0, 7, 22),
  (2, 1, 1, 0, 8, 13),
  (2, 1, 1, 0, 9, 16),
  (2, 1, 1, 0, 10, 17),
  (2, 1, 1, 0, 11, 18),
  (2, 1, 1, 0, 12, 19),
  -- CPU 1, frame 1 (type 13): zone and bypass LEDs
  (2, 1, 1, 1, 0, 23), (2, 1, 1, 1, 1, 24),
  (2, 1, 1, 1, 2, 25), (2, 1, 1, 1, 3, 26),
  (2, 1, 1, 1, 4, 27), (2, 1, 1, 1, 5, 28);

INSERT INTO [LedIpts] ([JobID], [VersionNo], [LedGrp], [IptCkt], [ChkActive]) VALUES
  (2, 1, 0, 0, 0),  (2, 1, 1, 0, 0),
  (2, 1, 6, 2, 0),  (2, 1, 7, 2, 0),  (2, 1, 8, 3, 0),  (2, 1, 9, 3, 0),  (2, 1, 10, 4, 0), (2, 1, 11, 4, 0),
  (2, 1, 23, 1, 0), (2, 1, 24, 1, 0),
  (2, 1, 25, 5, 0), (2, 1, 25, 6, 0), (2, 1, 26, 5, 0), (2, 1, 26, 6, 0);

INSERT INTO [LedOpts] ([JobID], [VersionNo], [LedGrp], [OptCkt], [ChkActive]) VALUES
  (2, 1, 2, 0, 0), (2, 1, 2, 1, 0), (2, 1, 2, 2, 0), (2, 1, 2, 3, 0),
  (2, 1, 3, 0, 0), (2, 1, 3, 1, 0), (2, 1, 3, 2, 0), (2, 1, 3, 3, 0),
  (2, 1, 4, 4, 0), (2, 1, 5, 4, 0);

INSERT INTO [LedComCtlStat] ([JobID], [VersionNo], [LedGrp], [Status]) VALUES
  (2, 1, 12, 5),
  (2, 1, 14, 6),
  (2, 1, 15, 2),
  (2, 1, 16, 3),
  (2, 1, 17, 4),
  (2, 1, 19, 9),
  (2, 1, 20, 1),
  (2, 1, 21, 7),
  (2, 1, 22, 8);

INSERT INTO [LedQueueStat] ([JobID], [VersionNo], [LedGrp], [Status], [Type]) VALUES
  (2, 1, 15, 2, 44),   (2, 1, 15, 1, 44),
  (2, 1, 16, 8, 44),   (2, 1, 16, 4, 44),
  (2, 1, 17, 32, 44),  (2, 1, 17, 16, 44),
  (2, 1, 18, 128, 44), (2, 1, 18, 64, 44);

INSERT INTO [SwComCtrl] ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo], [SwType], [Switch]) VALUES
  (2, 1, 1, 0, 8,  64, 3),
  (2, 1, 1, 0, 9,  64, 2),
  (2, 1, 1, 0, 10, 64, 1),
  (2, 1, 1, 0, 11, 64, 4),
  (2, 1, 1, 0, 12, 64, 5),
  (2, 1, 1, 0, 13, 65, 8),
  (2, 1, 1, 0, 14, 65, 9),
  (2, 1, 1, 0, 15, 65, 10),
  (2, 1, 1, 0, 16, 65, 11),
  (2, 1, 1, 0, 17, 64, 6);

INSERT INTO [DialerConfig] ([JobID], [VersionNo], [AccountID1], [Telephone1], [ReportFormat1], [AccountID2],
    [Telephone2], [ReportFormat2], [Tone1], [Wait1], [Tone2], [Wait2], [AlarmReport], [SupvReport], [TrblReport],
    [ACLossDelay], [Retries], [RingDetCount], [AutoTestHour], [AutoTestMin], [CellTest], [CellTestDay], [Mode],
    [Enable], [AuxDisc]) VALUES
  (2, 1, '2207', '5550177', 2, '', '', 1, 1, 1, 1, 0, 1, 1, 1,
   6, 5, 2, 3, 0, 1, 1, 1, 1, 1);

-- Intervals: the after-hours time of day and a one-day holiday (type 3, as
-- the holiday dialog adds it).
INSERT INTO [Intervals] ([JobID], [VersionNo], [IntervalNo], [Type], [StartMin], [StartHr], [StartDay],
    [StartMon], [StartYr], [StartDow], [EndMin], [EndHr], [EndDay], [EndMon], [EndYr], [EndDow]) VALUES
  (2, 1, 0, 1, 0, 19, -1, -1, -1, -1, 0,  7,  -1, -1, -1, -1),
  (2, 1, 1, 3, -1, -1, 1, 1, 2025, -1, -1, -1, 1, 1, 2025, -1);
