-- CPU types, loop types, process types and circuit (I/O) adder types.
--
-- CPU numbering follows the CPU type: a master CPU is CPU 0, types on the
-- internal bus take 1-30, types on the external bus 33-63. Types 0 and 5-9
-- carry base I/O and loops, 2-4 are loop controllers, 1 and 16-20 displays
-- and annunciators (16 the LED annunciator with frames of type 4, 19 and 20
-- the LCD annunciators with frames of type 12), 255 an unknown annunciator.

INSERT INTO [SYSCPUTypes] ([Tag], [CPUType], [External Bus], [Master CPU], [Annunciator], [LoopController]) VALUES
  ('ZQ-7000 Main',                0,   0, 1, 0, 0),
  ('DLW LCD Display',             1,   0, 0, 1, 0),
  ('CP Loop Controller',          2,   0, 0, 0, 1),
  ('AP Loop Controller',          3,   0, 0, 0, 1),
  ('KR Loop Controller',          4,   0, 0, 0, 1),
  ('ZQ-640 Main',                 5,   0, 1, 0, 0),
  ('ZQ-640 Main Network',         6,   0, 1, 0, 0),
  ('ZQ-6400 Main',                7,   0, 1, 0, 0),
  ('ZQ-6400-KR Main',             8,   0, 1, 0, 0),
  ('ZQ-5190-KR Main',             9,   0, 1, 0, 0),
  ('DL5000 LED Annunciator',      16,  0, 0, 1, 0),
  ('ZQ-640 LED Annunciator',      17,  0, 0, 1, 0),
  ('ZQ-640 Remote Annunciator',   18,  1, 0, 1, 0),
  ('LCD Annunciator',             19,  0, 0, 1, 0),
  ('Remote LCD Annunciator',      20,  1, 0, 1, 0),
  ('Unknown Annunciator',         255, 0, 0, 1, 0);

-- The loop table knows loop types 0, 1, 4, 5, 7 and 8; the device lists of
-- the loop dialogs also loop type 3.
INSERT INTO [SYSLoopTypes] ([Tag], [TaskNo], [LoopType]) VALUES
  ('Base I/O',              1, 0),
  ('CP Analog Loop',        2, 1),
  ('Conventional Zones',    3, 3),
  ('Hochiki Analog Loop',   4, 4),
  ('I/O Loop',              1, 5),
  ('AP Analog Loop',        5, 7),
  ('KR Analog Loop',        6, 8);

-- Process types. Inputs 0, 1, 2 and 5 are alarm inputs; 8 is the remote
-- switch function of an input (offered through the switch types), 9 and 10
-- switch functions of the ZQ-6400 family. Switch inputs use 1, 4, 6 and 7.
-- Outputs: 13 signal, 15 relay. LedCktType is the circuit type of the
-- correlation pages and display items: 4 alarm, 5 supervisory, 6 trouble,
-- 7 monitor (inputs), 8 signal, 9 relay (outputs); LedTypeDflt is the LED type
-- of a zone LED.
INSERT INTO [SYSProcTypes] ([Tag], [ProcessType], [Output], [LedCktType], [LedTypeDflt]) VALUES
  ('Smoke Alarm',               0,  0, 4, 88),
  ('Alarm',                     1,  0, 4, 88),
  ('Waterflow',                 2,  0, 4, 88),
  ('Supervisory',               3,  0, 5, 89),
  ('Trouble',                   4,  0, 6, 90),
  ('Alarm Non-Verified',        5,  0, 4, 88),
  ('Monitor',                   6,  0, 7, 91),
  ('Non-Latching Monitor',      7,  0, 7, 91),
  ('Remote Switch',             8,  0, 7, 91),
  ('Remote Silence',            9,  0, 7, 91),
  ('Remote Reset',              10, 0, 7, 91),
  ('Tamper',                    11, 0, 5, 89),
  ('Heat Alarm',                12, 0, 4, 88),
  ('Signal',                    13, 1, 8, 92),
  ('Strobe',                    14, 1, 8, 92),
  ('Relay',                     15, 1, 9, 93),
  ('Auxiliary Relay',           16, 1, 9, 93),
  ('General Alarm Signal',      17, 1, 8, 92),
  ('Releasing Solenoid',        18, 1, 9, 93);

-- Circuit adders: the kind of their circuits (a device type of loop type 5)
-- and how many. Adder type 0 is the base adder of loop 0 with the four base
-- signal circuits; an input adder's count is halved on class-A wiring.
INSERT INTO [SYSIOAdderTypes] ([Tag], [AdderType], [CktType], [CktCount]) VALUES
  ('Base Signal Circuits', 0, 514, 4),
  ('Input Adder',          1, 513, 8),
  ('Signal Adder',         2, 514, 4),
  ('Relay Adder',          3, 515, 4);
