-- Sample job 4: "Northgate School", a ZQ-5190-KR (product type 6, model 22)
-- listed with ULC parameters. Job selection falls back to this job when the
-- last selected job is missing. Template of model 22 (ULC).

INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType], [JobGUID]) VALUES
  (4, 'Northgate School', 1, 6, '{guid {6D5C4B3A-2918-4F07-A6E5-D4C3B2A19080}}');

INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status], [ChangedBy], [VersionGUID]) VALUES
  (4, 1, '2024-09-02 11:00:00', 'School building, one KR loop', 0, 0, 'Designer',
   '{guid {00000000-0000-0000-0000-000000000000}}');

INSERT INTO [Options] ([JobID], [VersionNo], [DevParamType], [GARelay], [FireDrill], [SigSilInhibTm], [AutoGATm],
    [AutoSigSilTm], [GARate], [PSRate], [SystemType], [Model], [StrobeType], [PortBaudRate], [SubsAlarmTm],
    [AutoSuiteResoundTm]) VALUES
  (4, 1, 1, 0, 1, 60, -1, 900, 2, 2, 7, 22, 1, 9600, 10, 300);

INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Tag]) VALUES
  (4, 1, 0, 9,  'Main Panel'),
  (4, 1, 1, 19, 'Office Annunciator');

INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) VALUES
  (4, 1, 0, 5, 0, 0),
  (4, 1, 1, 8, 0, 1);

INSERT INTO [CktAdders] ([JobID], [VersionNo], [LoopNo], [AdderNo], [AdderType]) VALUES
  (4, 1, 0, 0, 0);

INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType],
    [Silenceable], [2ndStage], [DaySens], [NightSens], [RemoteSw], [Tag], [Code], [CodeCycles], [EnableRqd],
    [RateOfRise], [PosAlmSeq], [ClassA], [AdvDayParamIdx], [AdvNightParamIdx], [LEDOff], [PrimDevAddr], [DevOptions]) VALUES
  (4, 1, 0, 1, 1, 2304, 0,  1, 0, 29, 29, 0, 'Gym Smoke',         0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0),
  (4, 1, 1, 1, 2, 2306, 1,  1, 0, 0,  0,  0, 'Pull Station Hall', 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0),
  (4, 1, 2, 1, 3, 2326, 12, 1, 0, 29, 29, 0, 'Kitchen Heat',      0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0);

INSERT INTO [OutputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType],
    [Silenceable], [Tag], [NonCoded], [AuxReset], [Delay], [ClassA], [LEDOff], [PrimDevAddr], [DevOptions]) VALUES
  (4, 1, 0, 0, 1, 514, 13, 1, 'Signals Classrooms', 0, 0, 0, 0, 0, -1, 0),
  (4, 1, 1, 0, 2, 514, 13, 1, 'Signals Gym',        0, 0, 0, 0, 0, -1, 0),
  (4, 1, 2, 0, 3, 514, 14, 1, 'Strobes',            0, 0, 0, 0, 0, -1, 0),
  (4, 1, 3, 0, 4, 514, 13, 1, 'Signals Office',     0, 0, 0, 0, 0, -1, 0);

INSERT INTO [IOCorrs] ([JobID], [VersionNo], [IptCkt], [OptCkt]) VALUES
  (4, 1, 0, 0), (4, 1, 0, 1), (4, 1, 0, 2),
  (4, 1, 1, 0), (4, 1, 1, 1), (4, 1, 1, 2), (4, 1, 1, 3),
  (4, 1, 2, 0), (4, 1, 2, 2);

INSERT INTO [StatusFlags] ([JobID], [VersionNo], [Status], [2ndStage], [Silenceable], [EnableRqd]) VALUES
  (4, 1, 45, 0, 1, 0);

INSERT INTO [DisplayConfig] ([JobID], [VersionNo], [CPUNo], [TimeFmt], [PassCode1], [PassCode2], [PassCode3],
    [SysNormalMsg], [AfterHrsMsg], [ALReports], [ALAuxBypass], [ALDevBypass], [ALLoopBypass], [ALWalkTest],
    [ALSetAfterHrs], [ALSetTimeDate], [ALClrEventLog], [ALClrVerifCnt], [ALAutoProgram], [Tag],
    [ALManualEnable], [ALDaylightAndClock], [ALDiallerConfig], [ALDiallerTest], [ALGroupBypass], [ALPanelConfig]) VALUES
  (4, 1, 8, 1, '3210', '3201', '3120', printf('%-60s', 'Northgate School'), printf('%-60s', 'School Closed'),
   1, 2, 2, 3, 3, 2, 2, 3, 3, 3, 'Main Display', 2, 2, 3, 2, 2, 3);

INSERT INTO [DisplayFrames] ([JobID], [VersionNo], [CPUNo], [FrameNo], [FrameType]) VALUES
  (4, 1, 0, 0, 0),
  (4, 1, 0, 1, 0),
  (4, 1, 1, 0, 12);
