-- The template job (JobID -1, VersionNo 1): the standard LEDs and switches of
-- frame 0 of CPU 0 of the ZQ-7000 (a common-control frame, frame type 3).
-- The converters of older databases copy its [LedDefinitions],
-- [LedComCtlStat], [LedQueueStat], [LedLookup] and [SwComCtrl] rows; all of
-- them lie on CPU 0, frame 0.
--
-- Switches 8-17 with their LEDs (frame type 3: switch 8 LED 0, 9 LED 4,
-- 10 LED 5, 11 LED 6, 12 LED 8, 13 LED 1, 14 LED 9, 15 LED 10, 16 LED 11,
-- 17 LED 12) and the status LEDs 2, 3 and 7. LEDs 13 and 14 with switches 18
-- and 19 are left to each job. LED groups: one shared group of LED type 28
-- for the switches without status, one group per status and one per queue
-- status pair, as the LED operations make them.

INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType], [JobGUID]) VALUES
  (-1, 'Template', 1, 0, '{guid {5A1C0F3E-7B21-4C8A-9E55-0D3F6A2B9C10}}');

INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status], [ChangedBy], [VersionGUID]) VALUES
  (-1, 1, '2025-02-19 14:08:00', 'Standard LEDs and switches of frame 0', 0, 0, 'ZQConfig',
   '{guid {00000000-0000-0000-0000-000000000000}}');

INSERT INTO [Options] ([JobID], [VersionNo], [DevParamType], [SystemType], [Model], [SigSilInhibTm],
    [ProvingCktTm]) VALUES
  (-1, 1, 0, 0, 3, 0, 5);

INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Tag]) VALUES
  (-1, 1, 0, 0, 'Main Panel');

INSERT INTO [DisplayFrames] ([JobID], [VersionNo], [CPUNo], [FrameNo], [FrameType]) VALUES
  (-1, 1, 0, 0, 3),
  (-1, 1, 0, 1, 0);

-- LED groups take their states from their LED type.
INSERT INTO [LedDefinitions] ([JobID], [VersionNo], [LedGrp], [AllActive], [Alert], [SomeActive], [PreAlarm],
    [Unbypass], [ManCtrl0], [ManCtrl1], [ManCtrl2], [Trouble], [Tag], [LedType])
WITH g(grp, lt, tag) AS (VALUES
  (0,  28, ''),
  (1,  23, 'Signals Silenced'),
  (2,  26, 'Fire Drill'),
  (3,  20, 'Alarm Queue'),
  (4,  21, 'Supervisory Queue'),
  (5,  22, 'Trouble Queue'),
  (6,  27, 'Monitor Queue'),
  (7,  25, 'Auxiliary Disconnect'),
  (8,  24, 'AC Power'),
  (9,  22, 'System Trouble'),
  (10, 22, 'Ground Fault'))
SELECT -1, 1, g.grp, t.[AllActive], t.[Alert], t.[SomeActive], t.[PreAlarm], t.[Unbypass],
       t.[ManCtrl0], t.[ManCtrl1], t.[ManCtrl2], t.[Trouble], g.tag, t.[LedType]
  FROM g JOIN [SYSLedTypes] AS t ON t.[LedType] = g.lt
 ORDER BY g.grp;

INSERT INTO [LedComCtlStat] ([JobID], [VersionNo], [LedGrp], [Status]) VALUES
  (-1, 1, 1, 5),
  (-1, 1, 2, 6),
  (-1, 1, 3, 2),
  (-1, 1, 4, 3),
  (-1, 1, 5, 4),
  (-1, 1, 7, 9),
  (-1, 1, 8, 1),
  (-1, 1, 9, 7),
  (-1, 1, 10, 8);

INSERT INTO [LedQueueStat] ([JobID], [VersionNo], [LedGrp], [Status], [Type]) VALUES
  (-1, 1, 3, 2, 44),   (-1, 1, 3, 1, 44),
  (-1, 1, 4, 8, 44),   (-1, 1, 4, 4, 44),
  (-1, 1, 5, 32, 44),  (-1, 1, 5, 16, 44),
  (-1, 1, 6, 128, 44), (-1, 1, 6, 64, 44);

INSERT INTO [LedLookup] ([JobID], [VersionNo], [CPUNo], [FrameNo], [LedNo], [LedGrp]) VALUES
  (-1, 1, 0, 0, 0, 0),
  (-1, 1, 0, 0, 1, 3),
  (-1, 1, 0, 0, 2, 8),
  (-1, 1, 0, 0, 3, 9),
  (-1, 1, 0, 0, 4, 1),
  (-1, 1, 0, 0, 5, 0),
  (-1, 1, 0, 0, 6, 2),
  (-1, 1, 0, 0, 7, 10),
  (-1, 1, 0, 0, 8, 0),
  (-1, 1, 0, 0, 9, 4),
  (-1, 1, 0, 0, 10, 5),
  (-1, 1, 0, 0, 11, 6),
  (-1, 1, 0, 0, 12, 7);

INSERT INTO [SwComCtrl] ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo], [SwType], [Switch]) VALUES
  (-1, 1, 0, 0, 8,  64, 3),
  (-1, 1, 0, 0, 9,  64, 2),
  (-1, 1, 0, 0, 10, 64, 1),
  (-1, 1, 0, 0, 11, 64, 4),
  (-1, 1, 0, 0, 12, 64, 5),
  (-1, 1, 0, 0, 13, 65, 8),
  (-1, 1, 0, 0, 14, 65, 9),
  (-1, 1, 0, 0, 15, 65, 10),
  (-1, 1, 0, 0, 16, 65, 11),
  (-1, 1, 0, 0, 17, 64, 6);
