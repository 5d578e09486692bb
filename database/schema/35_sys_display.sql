-- Displays: frame types, display adder types, LED states and LED types,
-- system statuses, queue statuses, switch functions, the standard LEDs and
-- switches of the annunciators, and manual-control types.
--
-- Frame types 0-15. LedCount and SwitchCount match the LED and switch
-- numbering rules of each frame type (the highest LED of its counting order
-- and the LEDs of its last item, the highest switch plus one). Types 10 and
-- 11 are reserved. CPUFrame: usable on a panel CPU's display; RAFrame: usable
-- on a remote annunciator.
INSERT INTO [SYSFrameTypes] ([Tag], [FrameType], [LedCount], [SwitchCount], [CPUFrame], [RAFrame]) VALUES
  ('16 Zone LED Frame',             0,  32, 0,  1, 0),
  ('12 Switch / 24 LED Frame',      1,  24, 12, 1, 1),
  ('8 Switch / 24 LED Frame',       2,  24, 8,  1, 1),
  ('Common Control Frame',          3,  15, 20, 1, 0),
  ('DL5000 Annunciator Frame',      4,  76, 7,  0, 1),
  ('4 Switch / 12 LED Frame',       5,  12, 4,  1, 1),
  ('48 LED Frame',                  6,  48, 0,  1, 1),
  ('48 LED Remote Frame',           7,  48, 0,  0, 1),
  ('12 Switch / 24 LED Remote',     8,  24, 12, 0, 1),
  ('Phone Control Frame',           9,  21, 7,  1, 0),
  ('Reserved',                      10, 0,  0,  0, 0),
  ('Reserved',                      11, 0,  0,  0, 0),
  ('LCD Annunciator Display',       12, 32, 20, 0, 1),
  ('96 LED Frame',                  13, 96, 0,  1, 1),
  ('24 Switch / 48 LED Frame',      14, 48, 24, 1, 1),
  ('48 Switch / 96 LED Frame',      15, 96, 48, 1, 1);

-- Display adders: a group of FrameCount frames whose first frame has
-- FrameType; the frame types of all its frames are fixed by the adder type
-- (CSetSYSAdderTypes::GetAdderFrames). A row for a CPU type is found before
-- the generic row (255). The walk of a CPU's display takes, for each first
-- frame, the first adder type of the product with that FrameType, so each
-- product has one answer per CPU type and frame type: the zone LED pairs are
-- 11 on products 2 to 4, 15 on product 5 and 18 on product 6. Adder type 12
-- has no frames of its own to list and no product offers it. The ZQ-7000's
-- main CPU is of CPU type 0 in a Compact Build and of CPU type 6 in a Large
-- Build (Convert Job changes the type and keeps the frames): its main
-- display is the same adder under both.
INSERT INTO [SYSAdderTypes] ([Tag], [AdderType], [FrameType], [FrameCount], [CPUType], [BaseAdder]) VALUES
  ('ZQ-7000 Main Display',                0,  3,  2, 0,   1),
  ('ZQ-7000 Main Display',                0,  3,  2, 6,   1),
  ('DLW Display',                         1,  3,  1, 1,   1),
  ('ZQ-640 Main Display',                 2,  4,  2, 5,   1),
  ('ZQ-640 Main Display',                 2,  4,  2, 6,   1),
  ('48 Zone LED Frames',                  3,  0,  3, 16,  0),
  ('48 Zone LED Frames',                  3,  0,  3, 255, 0),
  ('12 Switch Frame Pair',                4,  1,  2, 255, 0),
  ('8 Switch Frame',                      5,  2,  1, 255, 0),
  ('4 Switch Frame',                      6,  5,  1, 255, 0),
  ('48 LED Frame',                        7,  6,  1, 255, 0),
  ('48 LED Remote Frame',                 8,  7,  2, 255, 0),
  ('12 Switch Remote Frame',              9,  8,  2, 255, 0),
  ('Phone Control Frame',                 10, 9,  1, 255, 0),
  ('Zone LED Frame',                      11, 0,  2, 255, 0),
  ('Reserved',                            12, 10, 1, 255, 0),
  ('ZQ-640 LED Annunciator',              13, 4,  2, 17,  1),
  ('ZQ-640 LED Annunciator Expansion',    14, 0,  3, 17,  0),
  ('Zone LED Frame',                      15, 0,  2, 255, 0),
  ('ZQ-640 Remote Annunciator',           16, 4,  2, 18,  1),
  ('ZQ-640 Remote Annunciator Expansion', 17, 0,  3, 18,  0),
  ('Zone LED Frame',                      18, 0,  2, 255, 0),
  ('ZQ-640 Annunciator',                  19, 4,  2, 255, 0),
  ('ZQ-640 Annunciator Expansion',        20, 0,  3, 255, 0),
  ('LCD Annunciator Display',             21, 12, 1, 19,  1),
  ('DL5000 Annunciator',                  22, 4,  1, 16,  1),
  ('96 LED Frame',                        23, 13, 1, 255, 0),
  ('Remote LCD Annunciator Display',      24, 12, 1, 20,  1),
  ('24 Switch Frame',                     25, 14, 1, 255, 0),
  ('48 Switch Frame',                     26, 15, 1, 255, 0);

INSERT INTO [SYSProdAdderTypes] ([ProductType], [AdderType]) VALUES
  (0, 0), (0, 1), (0, 3), (0, 4), (0, 5), (0, 6), (0, 7), (0, 8), (0, 9), (0, 10),
  (1, 2), (1, 4), (1, 5), (1, 13), (1, 14), (1, 16), (1, 17), (1, 19), (1, 20),
  (2, 4), (2, 5), (2, 6), (2, 7), (2, 8), (2, 9), (2, 10), (2, 11), (2, 21), (2, 22), (2, 23), (2, 24), (2, 25), (2, 26),
  (3, 4), (3, 5), (3, 6), (3, 7), (3, 8), (3, 9), (3, 10), (3, 11), (3, 21), (3, 22), (3, 23), (3, 24), (3, 25), (3, 26),
  (4, 4), (4, 5), (4, 6), (4, 7), (4, 8), (4, 9), (4, 10), (4, 11), (4, 21), (4, 22), (4, 23), (4, 24), (4, 25), (4, 26),
  (5, 4), (5, 5), (5, 6), (5, 7), (5, 8), (5, 9), (5, 10), (5, 15), (5, 21), (5, 22), (5, 23), (5, 24), (5, 25), (5, 26),
  (6, 4), (6, 5), (6, 6), (6, 7), (6, 8), (6, 9), (6, 10), (6, 18), (6, 21), (6, 22), (6, 23), (6, 24), (6, 25), (6, 26);

-- LED state codes of the LED types.
INSERT INTO [SYSLedStates] ([Description], [Condition]) VALUES
  ('Off',        0),
  ('On',         1),
  ('Slow Flash', 2),
  ('Fast Flash', 3);

-- LED types: the state shown for each condition. 0 marks a group whose
-- states were set by hand; 20-29 common-control status LEDs (28 the shared
-- default LED of a switch); 60-68 switch-input LEDs; 72-77 manual-control
-- LEDs; 80-83 control-switch LEDs; 88-93 zone LEDs of inputs (88-91) and
-- outputs (92, 93); 94 and 95 the bypass pair; 96 and 97 hazard zones.
-- The display items of the other panel families: 1-6 input-zone LEDs, 7-9
-- output-zone LEDs (6 and 9 show trouble only), 30-36 bypass switches,
-- 40-46 bypass switches with an LED and 50-56 the LED of such a switch (the
-- switch's type + 10), 70 and 71 auto/manual push switches, 86 and 87 the
-- master telephone's call and select LEDs. Each shows the states of its
-- counterpart above.
-- LedCktType is the circuit type of the process types ([SYSProcTypes]
-- LedCktType: 4 alarm, 5 supervisory, 6 trouble, 7 monitor, 8 signal,
-- 9 relay) whose circuits a group of the LED type takes, as the display
-- item's correlation pages list them; or a general kind: 1 every output,
-- 2 every input, 3 every circuit, 0 no circuit in particular.
INSERT INTO [SYSLedTypes] ([Description], [LedType], [AllActive], [Alert], [SomeActive], [PreAlarm],
    [Unbypass], [ManCtrl0], [ManCtrl1], [ManCtrl2], [Trouble], [DisplayType], [LedCktType]) VALUES
  ('Custom',                     0,  0, 0, 0, 0, 0, 0, 0, 0, 0, '',       0),
  ('Ipt Zone Alarm',             1,  1, 3, 1, 2, 0, 0, 0, 0, 0, 'Red',    2),
  ('Ipt Zone',                   2,  1, 3, 1, 2, 0, 0, 0, 0, 0, 'Red',    4),
  ('Ipt Zone Supervisory',       3,  1, 3, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 5),
  ('Ipt Zone Monitor',           4,  1, 2, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 6),
  ('Ipt Zone Trouble Group',     5,  0, 0, 0, 0, 0, 0, 0, 0, 3, 'Yellow', 7),
  ('Ipt Zone Trouble',           6,  0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 7),
  ('Opt Zone',                   7,  1, 0, 2, 0, 0, 0, 0, 0, 3, 'Red',    8),
  ('Opt Zone Relay',             8,  1, 0, 2, 0, 0, 0, 0, 0, 3, 'Yellow', 9),
  ('Opt Zone Trouble',           9,  0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 9),
  ('Zone Trouble',               10, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 3),
  ('Alarm Status',               20, 1, 3, 1, 2, 0, 0, 0, 0, 0, 'Red',    0),
  ('Supervisory Status',         21, 1, 3, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 0),
  ('Trouble Status',             22, 1, 3, 1, 0, 0, 0, 0, 0, 2, 'Yellow', 0),
  ('Silenced Status',            23, 1, 0, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 0),
  ('Power Status',               24, 1, 0, 1, 0, 0, 0, 0, 0, 3, 'Green',  0),
  ('Disabled Status',            25, 1, 0, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 0),
  ('Drill Status',               26, 1, 2, 1, 0, 0, 0, 0, 0, 0, 'Red',    0),
  ('Monitor Status',             27, 1, 2, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 0),
  ('Switch Default',             28, 1, 0, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 0),
  ('Service Status',             29, 1, 0, 2, 0, 0, 0, 0, 0, 0, 'Yellow', 0),
  ('Byp Zone Switch 1',          30, 0, 0, 0, 0, 1, 0, 0, 0, 2, 'Yellow', 4),
  ('Byp Zone Switch 2',          31, 0, 0, 0, 0, 1, 0, 0, 0, 2, 'Yellow', 5),
  ('Byp Zone Switch 3',          32, 0, 0, 0, 0, 1, 0, 0, 0, 2, 'Yellow', 6),
  ('Byp Zone Switch 4',          33, 0, 0, 0, 0, 1, 0, 0, 0, 2, 'Yellow', 7),
  ('Byp Zone Switch 5',          34, 0, 0, 0, 0, 1, 0, 0, 0, 2, 'Yellow', 8),
  ('Byp Zone Switch 6',          35, 0, 0, 0, 0, 1, 0, 0, 0, 2, 'Yellow', 9),
  ('Byp Zone Switch 7',          36, 0, 0, 0, 0, 1, 0, 0, 0, 2, 'Yellow', 3),
  ('Byp Zone Switch LED 1',      40, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'Yellow', 4),
  ('Byp Zone Switch LED 2',      41, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'Yellow', 5),
  ('Byp Zone Switch LED 3',      42, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'Yellow', 6),
  ('Byp Zone Switch LED 4',      43, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'Yellow', 7),
  ('Byp Zone Switch LED 5',      44, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'Yellow', 8),
  ('Byp Zone Switch LED 6',      45, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'Yellow', 9),
  ('Byp Zone Switch LED 7',      46, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'Yellow', 3),
  ('Byp Zone Trouble 1',         50, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 4),
  ('Byp Zone Trouble 2',         51, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 5),
  ('Byp Zone Trouble 3',         52, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 6),
  ('Byp Zone Trouble 4',         53, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 7),
  ('Byp Zone Trouble 5',         54, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 8),
  ('Byp Zone Trouble 6',         55, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 9),
  ('Byp Zone Trouble 7',         56, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 3),
  ('Switch Alarm',               60, 1, 3, 1, 0, 0, 0, 0, 0, 2, 'Red',    1),
  ('Switch Trouble',             61, 1, 3, 1, 0, 0, 0, 0, 0, 2, 'Yellow', 1),
  ('Switch Monitor',             62, 1, 2, 1, 0, 0, 0, 0, 0, 2, 'Yellow', 1),
  ('Switch Non-Latching',        63, 1, 0, 1, 0, 0, 0, 0, 0, 2, 'Green',  1),
  ('Switch Bypass',              64, 0, 0, 0, 0, 1, 0, 0, 0, 2, 'Yellow', 0),
  ('Switch Alarm Pair',          65, 1, 3, 1, 0, 0, 0, 0, 0, 0, 'Red',    1),
  ('Switch Trouble Pair',        66, 1, 3, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 1),
  ('Switch Monitor Pair',        67, 1, 2, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 1),
  ('Switch Non-Latching Pair',   68, 1, 0, 1, 0, 0, 0, 0, 0, 0, 'Green',  1),
  ('Auto/Man Sw Auto',           70, 0, 0, 0, 0, 0, 1, 0, 0, 2, 'Green',  1),
  ('Auto/Man Sw Manual',         71, 0, 0, 0, 0, 0, 0, 1, 0, 0, 'Green',  1),
  ('Manual Control On',          72, 0, 0, 0, 0, 0, 0, 1, 0, 0, 'Green',  0),
  ('Auto Control',               73, 0, 0, 0, 0, 0, 1, 0, 0, 2, 'Green',  1),
  ('Bypass Active',              74, 0, 0, 0, 0, 2, 1, 0, 0, 2, 'Yellow', 1),
  ('Manual Off',                 75, 0, 0, 0, 0, 0, 0, 0, 1, 0, 'Yellow', 0),
  ('Manual On',                  76, 0, 0, 0, 0, 0, 0, 1, 0, 0, 'Green',  0),
  ('Auto Position',              77, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'Green',  0),
  ('Acknowledge',                80, 1, 3, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 0),
  ('Silence',                    81, 1, 0, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 0),
  ('Reset',                      82, 2, 0, 2, 0, 0, 0, 0, 0, 0, 'Green',  0),
  ('Switch Indicator',           83, 1, 0, 0, 0, 0, 0, 0, 0, 0, 'Green',  9),
  ('Group Bypass',               84, 0, 0, 0, 0, 2, 0, 0, 0, 0, 'Yellow', 0),
  ('Group Trouble',              85, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 0),
  ('Master Phone Call',          86, 1, 2, 1, 0, 0, 0, 0, 0, 2, 'Green',  0),
  ('Master Phone Select',        87, 1, 0, 0, 0, 0, 0, 0, 0, 0, 'Green',  0),
  ('Zone Alarm',                 88, 1, 3, 1, 2, 0, 0, 0, 0, 0, 'Red',    4),
  ('Zone Supervisory',           89, 1, 3, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 5),
  ('Zone Trouble Group',         90, 0, 0, 0, 0, 0, 0, 0, 0, 3, 'Yellow', 6),
  ('Zone Monitor',               91, 1, 2, 1, 0, 0, 0, 0, 0, 0, 'Yellow', 7),
  ('Signal Active',              92, 1, 0, 2, 0, 0, 0, 0, 0, 3, 'Red',    8),
  ('Relay Active',               93, 1, 0, 2, 0, 0, 0, 0, 0, 3, 'Yellow', 9),
  ('Bypass Zone',                94, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'Yellow', 3),
  ('Bypass Zone Trouble',        95, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 0),
  ('Hazard Zone',                96, 1, 3, 1, 2, 0, 0, 0, 0, 0, 'Red',    0),
  ('Hazard Zone Trouble',        97, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'Yellow', 0);

-- System statuses 0-55. LedType is the LED type of a common-control LED
-- that shows the status; status 12 also shows on the LED of status 11.
-- Statuses 0, 24, 30-44 and 46 are internal to the panel.
INSERT INTO [SYSStatusTypes] ([Tag], [Status], [LedType], [LinkedStatus]) VALUES
  ('System Normal',              0,  24, NULL),
  ('AC Power',                   1,  24, NULL),
  ('General Alarm',              2,  20, NULL),
  ('General Supervisory',        3,  21, NULL),
  ('General Trouble',            4,  22, NULL),
  ('Signals Silenced',           5,  23, NULL),
  ('Fire Drill',                 6,  26, NULL),
  ('System Trouble',             7,  22, NULL),
  ('Ground Fault',               8,  22, NULL),
  ('Auxiliary Disconnect',       9,  25, NULL),
  ('Walk Test',                  10, 29, NULL),
  ('Battery Trouble',            11, 22, NULL),
  ('Charger Trouble',            12, 22, 11),
  ('Printer Trouble',            13, 22, NULL),
  ('Communication Trouble',      14, 22, NULL),
  ('Dialer Trouble',             15, 22, NULL),
  ('Phone Line 1 Trouble',       16, 22, NULL),
  ('Phone Line 2 Trouble',       17, 22, NULL),
  ('Pre-Alarm',                  18, 20, NULL),
  ('Alarm Verification',         19, 20, NULL),
  ('Positive Alarm Sequence',    20, 20, NULL),
  ('After Hours',                21, 29, NULL),
  ('Day Sensitivity',            22, 29, NULL),
  ('Night Sensitivity',          23, 29, NULL),
  ('Internal 24',                24, 0,  NULL),
  ('Disabled Points',            25, 25, NULL),
  ('Bypassed Devices',           26, 25, NULL),
  ('Manual Control Active',      27, 27, NULL),
  ('Output Zone Active',         28, 27, NULL),
  ('Strobe Sync Trouble',        29, 22, NULL),
  ('Internal 30',                30, 0,  NULL),
  ('Internal 31',                31, 0,  NULL),
  ('Internal 32',                32, 0,  NULL),
  ('Internal 33',                33, 0,  NULL),
  ('Internal 34',                34, 0,  NULL),
  ('Internal 35',                35, 0,  NULL),
  ('Internal 36',                36, 0,  NULL),
  ('Internal 37',                37, 0,  NULL),
  ('Internal 38',                38, 0,  NULL),
  ('Internal 39',                39, 0,  NULL),
  ('Internal 40',                40, 0,  NULL),
  ('Internal 41',                41, 0,  NULL),
  ('Internal 42',                42, 0,  NULL),
  ('Internal 43',                43, 0,  NULL),
  ('Internal 44',                44, 0,  NULL),
  ('Loop Class A Trouble',       45, 22, NULL),
  ('Internal 46',                46, 0,  NULL),
  ('Network Trouble',            47, 22, NULL),
  ('Annunciator Trouble',        48, 22, NULL),
  ('Expansion Trouble',          49, 22, NULL),
  ('Auxiliary Power Trouble',    50, 22, NULL),
  ('Remote Sync Trouble',        51, 22, NULL),
  ('Non-Latching Supervisory',   52, 21, NULL),
  ('Monitor Active',             53, 27, NULL),
  ('CO Alarm',                   54, 20, NULL),
  ('CO Trouble',                 55, 22, NULL);

-- Queue statuses of type 44, in pairs (1, 2), (4, 8), (16, 32), (64, 128):
-- the first of a pair acknowledged, the second waiting.
INSERT INTO [SYSQueueStat] ([Tag], [Status], [Type], [LedType]) VALUES
  ('Alarm Queue Acknowledged',       1,   44, 20),
  ('Alarm Queue',                    2,   44, 20),
  ('Supervisory Queue Acknowledged', 4,   44, 21),
  ('Supervisory Queue',              8,   44, 21),
  ('Trouble Queue Acknowledged',     16,  44, 22),
  ('Trouble Queue',                  32,  44, 22),
  ('Monitor Queue Acknowledged',     64,  44, 27),
  ('Monitor Queue',                  128, 44, 27);

-- Switch functions. SwType 64: system functions, also the remote-switch
-- function (RemoteSw) of an input circuit, 0 meaning none; StatusLed is the
-- status the switch's LED shows. SwType 65: display control switches (8-11
-- the queues, 13 acknowledge/silence/reset with three LEDs). SwFlags bit 0:
-- the switch toggles.
INSERT INTO [SYSSwitchTypes] ([Tag], [SwType], [Switch], [StatusLed], [SwFlags]) VALUES
  ('None',                        64, 0,  NULL, 0),
  ('System Reset',                64, 1,  NULL, 0),
  ('Signal Silence',              64, 2,  5,    0),
  ('Acknowledge',                 64, 3,  NULL, 0),
  ('Fire Drill',                  64, 4,  6,    1),
  ('Lamp Test',                   64, 5,  NULL, 0),
  ('Auxiliary Disconnect',        64, 6,  9,    1),
  ('Walk Test',                   64, 7,  10,   1),
  ('After Hours',                 64, 8,  21,   1),
  ('Remote Silence',              64, 9,  5,    0),
  ('Remote Reset',                64, 10, NULL, 0),
  ('Manual General Alarm',        64, 11, 2,    0),
  ('Telephone Select',            64, 12, NULL, 1),
  ('Day/Night',                   64, 13, 23,   1),
  ('Positive Alarm Sequence',     64, 14, 20,   1),
  ('Device Bypass',               64, 15, 26,   1),
  ('Alarm Queue',                 65, 8,  NULL, 0),
  ('Supervisory Queue',           65, 9,  NULL, 0),
  ('Trouble Queue',               65, 10, NULL, 0),
  ('Monitor Queue',               65, 11, NULL, 0),
  ('Scroll',                      65, 12, NULL, 0),
  ('Acknowledge/Silence/Reset',   65, 13, NULL, 0),
  ('Menu',                        65, 14, NULL, 0);

-- Every product offers every switch function but "None".
INSERT INTO [SYSProdSwitchTypes] ([ProductType], [SwType], [Switch])
SELECT p.[ProductType], s.[SwType], s.[Switch]
  FROM [SYSProducts] AS p, [SYSSwitchTypes] AS s
 WHERE NOT (s.[SwType] = 64 AND s.[Switch] = 0)
 ORDER BY p.[ProductType], s.[SwType], s.[Switch];

-- Standard switches and LEDs of frame 0 of the annunciators: CPU type 16
-- (frame type 4, switches 0-6 with LEDs 2, 3, 4, 5, 9, 10, 11) and CPU type
-- 19, which also serves type 20 (common-control layout: switches 8-17 with
-- LEDs 0, 4, 5, 6, 8, 1, 9, 10, 11, 12). The other LEDs up to 11 (type 16)
-- or 12 (type 19) show statuses.
INSERT INTO [SYSStandardSwitches] ([CPUType], [Frame], [SwitchNo], [SwType], [Switch], [Configurable]) VALUES
  (16, 0, 0,  64, 3,  0),
  (16, 0, 1,  64, 2,  0),
  (16, 0, 2,  64, 1,  0),
  (16, 0, 3,  64, 4,  1),
  (16, 0, 4,  64, 5,  0),
  (16, 0, 5,  65, 8,  0),
  (16, 0, 6,  65, 10, 0),
  (19, 0, 8,  64, 3,  0),
  (19, 0, 9,  64, 2,  0),
  (19, 0, 10, 64, 1,  0),
  (19, 0, 11, 64, 4,  1),
  (19, 0, 12, 64, 5,  0),
  (19, 0, 13, 65, 8,  0),
  (19, 0, 14, 65, 9,  0),
  (19, 0, 15, 65, 10, 0),
  (19, 0, 16, 65, 11, 0),
  (19, 0, 17, 64, 6,  1);

INSERT INTO [SYSStandardLEDs] ([CPUType], [Frame], [LED], [Status], [Configurable]) VALUES
  (16, 0, 0, 1, 0),
  (16, 0, 1, 2, 0),
  (16, 0, 6, 3, 0),
  (16, 0, 7, 4, 0),
  (16, 0, 8, 7, 0),
  (19, 0, 2, 1, 0),
  (19, 0, 3, 7, 0),
  (19, 0, 7, 8, 1);

-- Manual-control group kinds.
INSERT INTO [SYSManCtrlTypes] ([Description], [CtrlType]) VALUES
  ('Auto/Manual Slide Switch',       0),
  ('Bypass Switch',                  1),
  ('Auto/Manual Push Switch',        2),
  ('Auto/Manual Push Switch, Reset', 3);
