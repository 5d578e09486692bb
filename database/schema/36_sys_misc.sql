-- Display-text tokens, timers, signal rates, time formats and interval types.

-- Tokens per language (0 English, 1 French): a format with one text
-- argument, the group's LED tag. 1 and 2: the two lines of a bypass group;
-- 3 to 5: the three lines of a manual-control group; 6: a proving group.
INSERT INTO [SYSTagTokens] ([Language], [ID], [Text], [Description]) VALUES
  (0, 1, '%-20sEnabled',      'Bypass group, normal'),
  (0, 2, '%-20sBypassed',     'Bypass group, bypassed'),
  (0, 3, '%-20sAuto Control', 'Manual-control group, automatic'),
  (0, 4, '%-20sManual On',    'Manual-control group, on'),
  (0, 5, '%-20sManual Off',   'Manual-control group, off'),
  (0, 6, '%-20sFailure',      'Proving group failure'),
  (1, 1, '%-20sActif',        'Bypass group, normal'),
  (1, 2, '%-20sIsole',        'Bypass group, bypassed'),
  (1, 3, '%-20sAutomatique',  'Manual-control group, automatic'),
  (1, 4, '%-20sManuel marche','Manual-control group, on'),
  (1, 5, '%-20sManuel arret', 'Manual-control group, off'),
  (1, 6, '%-20sDefaut',       'Proving group failure');

-- Timers of the ZQ-7000 (VersionFlag 1): timer number, owning task and
-- default duration in seconds. The ZQ-640 family takes its timers from the
-- options of the job.
INSERT INTO [SYSTimers] ([TimerNo], [Owner], [Duration], [Tag], [VersionFlag]) VALUES
  (0,  3, 30,  'Proving Circuit',          1),
  (1,  2, 0,   'Auto General Alarm',       1),
  (2,  2, 0,   'Auto Signal Silence',      1),
  (3,  2, 0,   'Signal Silence Inhibit',   1),
  (4,  1, 0,   'Power Fail Delay',         1),
  (5,  2, 0,   'Subsequent Alarm',         1),
  (6,  2, 0,   'Auto Suite Resound',       1),
  (7,  4, 60,  'Alarm Verification',       1),
  (8,  4, 15,  'Positive Alarm Ack',       1),
  (9,  4, 180, 'Positive Alarm Investigate', 1),
  (11, 5, 10,  'Waterflow Retard',         1),
  (12, 6, 900, 'Walk Test Timeout',        1),
  (28, 3, 30,  'Proving Circuit (V2.0)',   1);

INSERT INTO [SYSSigRates] ([Rate], [Tag]) VALUES
  (0, 'Steady'),
  (1, 'March Time 120'),
  (2, 'Temporal Code 3'),
  (3, 'California'),
  (4, 'Slow March 60');

-- Time formats: Example is a strftime format that shows the format with the
-- current time; FmtString is the format as the panel knows it.
INSERT INTO [SYSTimeFormats] ([Example], [TimeFmt], [FmtString]) VALUES
  ('%I:%M %p  %m/%d/%y', 0, 'hh:mm AP mm/dd/yy'),
  ('%H:%M  %d/%m/%y',    1, 'HH:mm dd/mm/yy'),
  ('%H:%M  %y-%m-%d',    2, 'HH:mm yy-mm-dd'),
  ('%I:%M %p  %d/%m/%y', 3, 'hh:mm AP dd/mm/yy');

INSERT INTO [SYSIntervalTypes] ([Tag], [Type]) VALUES
  ('Holiday',           0),
  ('After Hours',       1),
  ('Day Sensitivity',   2),
  ('Automatic Test',    3),
  ('Positive Alarm',    4);

-- Interval types per product; Owner is the owning task (ZQ-7000 only, the
-- ZQ-640 family takes it from the product limits). The job details forms keep
-- the holiday-trouble date as type 0, the day times as type 1, the weekend as
-- type 2 and the holidays as type 3: every product with a holiday editor
-- lists type 3, so that its holidays reach the panel's interval tables.
INSERT INTO [SYSProdIntervalTypes] ([Type], [ProductType], [Owner]) VALUES
  (0, 0, 2), (1, 0, 2), (2, 0, 4), (3, 0, 6), (4, 0, 4),
  (0, 1, 255), (1, 1, 255), (2, 1, 255), (3, 1, 255),
  (0, 2, 255), (1, 2, 255), (2, 2, 255), (3, 2, 255), (4, 2, 255),
  (0, 3, 255), (1, 3, 255), (2, 3, 255), (3, 3, 255), (4, 3, 255),
  (0, 4, 255), (1, 4, 255), (2, 4, 255), (3, 4, 255),
  (0, 5, 255), (1, 5, 255), (2, 5, 255), (3, 5, 255), (4, 5, 255),
  (0, 6, 255), (1, 6, 255), (2, 6, 255), (3, 6, 255);
