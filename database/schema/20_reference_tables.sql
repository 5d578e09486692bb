-- Reference tables (names beginning with SYS): read-only data that describes
-- CPU, device, loop, process, frame, adder, LED, switch and status types,
-- sensitivity levels, products, brands, models, templates and the database
-- version. Their rows live in the 3x_*.sql files. The reference check compares
-- these tables row by row with the reference database, so their order matters:
-- rows are read in primary-key order.

-- Version history; the database version is the highest (VersionNo, IncrVersion).
CREATE TABLE [SYSDBVersion] (
  [VersionNo]   INTEGER NOT NULL,
  [By]          TEXT COLLATE NOCASE DEFAULT '',
  [Date]        DATETIME,
  [Description] TEXT COLLATE NOCASE DEFAULT '',
  [IncrVersion] SMALLINT NOT NULL DEFAULT 0,
  PRIMARY KEY ([VersionNo], [IncrVersion])
);

-- Display adders: FrameCount frames whose first frame has FrameType; CPUType 255 = any.
CREATE TABLE [SYSAdderTypes] (
  [Tag]        TEXT COLLATE NOCASE DEFAULT '',
  [AdderType]  TINYINT NOT NULL,
  [FrameType]  TINYINT DEFAULT 0,
  [FrameCount] TINYINT DEFAULT 1,
  [CPUType]    TINYINT NOT NULL DEFAULT 255,
  [BaseAdder]  BOOLEAN DEFAULT 0,
  PRIMARY KEY ([AdderType], [CPUType])
);

CREATE TABLE [SYSBrands] (
  [Tag]   TEXT COLLATE NOCASE DEFAULT '',
  [Brand] TINYINT NOT NULL,
  [Legal] TEXT COLLATE NOCASE DEFAULT '',
  [Rank]  SMALLINT DEFAULT 0,
  PRIMARY KEY ([Brand])
);

-- Sensitivity levels of conventional circuits; one row is the default.
CREATE TABLE [SYSCktLevels] (
  [Level]     TINYINT NOT NULL,
  [Value]     SMALLINT DEFAULT 0,
  [Increment] SMALLINT DEFAULT 0,
  [Default]   BOOLEAN DEFAULT 0,
  PRIMARY KEY ([Level])
);

CREATE TABLE [SYSCPUTypes] (
  [Tag]            TEXT COLLATE NOCASE DEFAULT '',
  [CPUType]        TINYINT NOT NULL,
  [External Bus]   BOOLEAN DEFAULT 0,
  [Master CPU]     BOOLEAN DEFAULT 0,
  [Annunciator]    BOOLEAN DEFAULT 0,
  [LoopController] BOOLEAN DEFAULT 0,
  PRIMARY KEY ([CPUType])
);

-- Sensitivity levels of addressable detectors per parameter set, device type
-- and drift setting. Value is the alarm threshold (hundredths of a percent
-- obscuration from 50 up, an entry of string 257 below), Increment the
-- panel's alarm increment for that level.
CREATE TABLE [SYSDevLevels] (
  [DevParamType] TINYINT NOT NULL,
  [Level]        TINYINT NOT NULL,
  [DevType]      SMALLINT NOT NULL,
  [DriftEnabled] BOOLEAN NOT NULL DEFAULT 0,
  [Value]        SMALLINT DEFAULT 0,
  [Increment]    SMALLINT DEFAULT 0,
  PRIMARY KEY ([DevParamType], [DevType], [DriftEnabled], [Level])
);

-- Device parameter sets (agencies): pulse-width limits of the sensors.
CREATE TABLE [SYSDevParams] (
  [Tag]                TEXT COLLATE NOCASE DEFAULT '',
  [DevParamType]       TINYINT NOT NULL,
  [MaxCleanPW4Photo]   SMALLINT DEFAULT 0,
  [NomCleanPW4Photo]   SMALLINT DEFAULT 0,
  [MinCleanPW4Photo]   SMALLINT DEFAULT 0,
  [MaxAvgPW4Photo]     SMALLINT DEFAULT 0,
  [MinAvgPW4Photo]     SMALLINT DEFAULT 0,
  [MaxAbsPW4Photo]     SMALLINT DEFAULT 0,
  [MinAbsPW4Photo]     SMALLINT DEFAULT 0,
  [MinTestPW4Photo]    SMALLINT DEFAULT 0,
  [MaxCleanPW4Ion1251] SMALLINT DEFAULT 0,
  [NomCleanPW4Ion1251] SMALLINT DEFAULT 0,
  [MinCleanPW4Ion1251] SMALLINT DEFAULT 0,
  [MaxAvgPW4Ion1251]   SMALLINT DEFAULT 0,
  [MinAvgPW4Ion1251]   SMALLINT DEFAULT 0,
  [MaxAbsPW4Ion1251]   SMALLINT DEFAULT 0,
  [MinAbsPW4Ion1251]   SMALLINT DEFAULT 0,
  [MinTestPW4Ion1251]  SMALLINT DEFAULT 0,
  [MaxCleanPW4Ion1551] SMALLINT DEFAULT 0,
  [NomCleanPW4Ion1551] SMALLINT DEFAULT 0,
  [MinCleanPW4Ion1551] SMALLINT DEFAULT 0,
  [MaxAvgPW4Ion1551]   SMALLINT DEFAULT 0,
  [MinAvgPW4Ion1551]   SMALLINT DEFAULT 0,
  [MaxAbsPW4Ion1551]   SMALLINT DEFAULT 0,
  [MinAbsPW4Ion1551]   SMALLINT DEFAULT 0,
  [MinTestPW4Ion1551]  SMALLINT DEFAULT 0,
  [NomCleanPW4Thermal] SMALLINT DEFAULT 0,
  [MinTestPW4Thermal]  SMALLINT DEFAULT 0,
  PRIMARY KEY ([DevParamType])
);

CREATE TABLE [SYSDevThresholds] (
  [DevParamType]       TINYINT NOT NULL,
  [Obscuration]        TINYINT NOT NULL,
  [Ion1251Fixed]       SMALLINT DEFAULT 0,
  [Ion1251Incremental] SMALLINT DEFAULT 0,
  [Ion1551Fixed]       SMALLINT DEFAULT 0,
  [Ion1551Incremental] SMALLINT DEFAULT 0,
  [PhotoFixed]         SMALLINT DEFAULT 0,
  [PhotoIncremental]   SMALLINT DEFAULT 0,
  PRIMARY KEY ([DevParamType], [Obscuration])
);

CREATE TABLE [SYSDevTypes] (
  [Tag]        TEXT COLLATE NOCASE DEFAULT '',
  [DevType]    SMALLINT NOT NULL,
  [Output]     BOOLEAN DEFAULT 0,
  [LoopType]   TINYINT DEFAULT 0,
  [MaxAddress] SMALLINT DEFAULT 0,
  [MinAddress] SMALLINT DEFAULT 0,
  PRIMARY KEY ([DevType])
);

CREATE TABLE [SYSFrameTypes] (
  [Tag]         TEXT COLLATE NOCASE DEFAULT '',
  [FrameType]   TINYINT NOT NULL,
  [LedCount]    TINYINT DEFAULT 0,
  [SwitchCount] TINYINT DEFAULT 0,
  [CPUFrame]    BOOLEAN DEFAULT 0,
  [RAFrame]     BOOLEAN DEFAULT 0,
  PRIMARY KEY ([FrameType])
);

-- Sensor value ranges of the Hochiki protocol devices.
CREATE TABLE [SYSHochParams] (
  [DevParamType]   TINYINT NOT NULL,
  [SensorType]     TINYINT NOT NULL,
  [ZpNormalMin]    TINYINT DEFAULT 0,
  [ZpNormalMax]    TINYINT DEFAULT 0,
  [ZpMaintLowMin]  TINYINT DEFAULT 0,
  [ZpMaintLowMax]  TINYINT DEFAULT 0,
  [ZpMaintHighMin] TINYINT DEFAULT 0,
  [ZpMaintHighMax] TINYINT DEFAULT 0,
  [ZpFaultMin]     TINYINT DEFAULT 0,
  [ZpFaultMax]     TINYINT DEFAULT 0,
  [FpNormalMin]    TINYINT DEFAULT 0,
  [FpNormalMax]    TINYINT DEFAULT 0,
  [FpMaintLowMin]  TINYINT DEFAULT 0,
  [FpMaintLowMax]  TINYINT DEFAULT 0,
  [FpMaintHighMin] TINYINT DEFAULT 0,
  [FpMaintHighMax] TINYINT DEFAULT 0,
  [FpFaultMin]     TINYINT DEFAULT 0,
  [FpFaultMax]     TINYINT DEFAULT 0,
  PRIMARY KEY ([DevParamType], [SensorType])
);

-- Circuit (I/O) adders: kind (CktType, a device type) and number of circuits.
CREATE TABLE [SYSIOAdderTypes] (
  [Tag]       TEXT COLLATE NOCASE DEFAULT '',
  [AdderType] TINYINT NOT NULL,
  [CktType]   SMALLINT DEFAULT 0,
  [CktCount]  TINYINT DEFAULT 0,
  PRIMARY KEY ([AdderType])
);

CREATE TABLE [SYSLedStates] (
  [Description] TEXT COLLATE NOCASE DEFAULT '',
  [Condition]   TINYINT NOT NULL,
  PRIMARY KEY ([Condition])
);

-- LED types with the LED state shown for each of the nine conditions.
CREATE TABLE [SYSLedTypes] (
  [Description] TEXT COLLATE NOCASE DEFAULT '',
  [LedType]     TINYINT NOT NULL,
  [AllActive]   TINYINT DEFAULT 0,
  [Alert]       TINYINT DEFAULT 0,
  [SomeActive]  TINYINT DEFAULT 0,
  [PreAlarm]    TINYINT DEFAULT 0,
  [Unbypass]    TINYINT DEFAULT 0,
  [ManCtrl0]    TINYINT DEFAULT 0,
  [ManCtrl1]    TINYINT DEFAULT 0,
  [ManCtrl2]    TINYINT DEFAULT 0,
  [Trouble]     TINYINT DEFAULT 0,
  [DisplayType] TEXT COLLATE NOCASE DEFAULT '',
  [LedCktType]  TINYINT DEFAULT 0,
  PRIMARY KEY ([LedType])
);

CREATE TABLE [SYSLoopTypes] (
  [Tag]      TEXT COLLATE NOCASE DEFAULT '',
  [TaskNo]   TINYINT DEFAULT 0,
  [LoopType] TINYINT NOT NULL,
  PRIMARY KEY ([LoopType])
);

CREATE TABLE [SYSManCtrlTypes] (
  [Description] TEXT COLLATE NOCASE DEFAULT '',
  [CtrlType]    TINYINT NOT NULL,
  PRIMARY KEY ([CtrlType])
);

-- Feature limits per model: Feature 1 = dialer, 2 = remote annunciator frames.
CREATE TABLE [SYSModelFeatures] (
  [Model]   TINYINT NOT NULL,
  [Feature] TINYINT NOT NULL,
  [Min]     SMALLINT DEFAULT 0,
  [Max]     SMALLINT DEFAULT 0,
  PRIMARY KEY ([Model], [Feature])
);

CREATE TABLE [SYSModels] (
  [Model]       TINYINT NOT NULL,
  [ProductType] TINYINT DEFAULT 0,
  [Brand]       TINYINT DEFAULT 0,
  [SystemType]  TINYINT DEFAULT 0,
  [Tag]         TEXT COLLATE NOCASE DEFAULT '',
  PRIMARY KEY ([Model])
);

CREATE TABLE [SYSProcTypes] (
  [Tag]         TEXT COLLATE NOCASE DEFAULT '',
  [ProcessType] TINYINT NOT NULL,
  [Output]      BOOLEAN DEFAULT 0,
  [LedCktType]  TINYINT DEFAULT 0,
  [LedTypeDflt] TINYINT DEFAULT 0,
  PRIMARY KEY ([ProcessType])
);

CREATE TABLE [SYSProdAdderTypes] (
  [ProductType] TINYINT NOT NULL,
  [AdderType]   TINYINT NOT NULL,
  PRIMARY KEY ([ProductType], [AdderType])
);

CREATE TABLE [SYSProdBrand] (
  [Tag]         TEXT COLLATE NOCASE DEFAULT '',
  [ProductType] TINYINT NOT NULL,
  [Brand]       TINYINT NOT NULL,
  PRIMARY KEY ([ProductType], [Brand])
);

CREATE TABLE [SYSProdCPUTypes] (
  [ProductType] TINYINT NOT NULL,
  [CPUType]     TINYINT NOT NULL,
  PRIMARY KEY ([ProductType], [CPUType])
);

CREATE TABLE [SYSProdIOAdderTypes] (
  [ProductType] TINYINT NOT NULL,
  [AdderType]   TINYINT NOT NULL,
  PRIMARY KEY ([ProductType], [AdderType])
);

CREATE TABLE [SYSProdSwitchTypes] (
  [ProductType] TINYINT NOT NULL,
  [SwType]      TINYINT NOT NULL,
  [Switch]      TINYINT NOT NULL,
  PRIMARY KEY ([ProductType], [SwType], [Switch])
);

CREATE TABLE [SYSProducts] (
  [Tag]                 TEXT COLLATE NOCASE DEFAULT '',
  [ProductType]         TINYINT NOT NULL,
  [SupportsStatusCorrs] BOOLEAN DEFAULT 0,
  [SupportsDialer]      BOOLEAN DEFAULT 0,
  [SystemType]          TINYINT DEFAULT 0,
  PRIMARY KEY ([ProductType])
);

-- Queue statuses: (Type, Status) with the LED type of their LED group.
CREATE TABLE [SYSQueueStat] (
  [Tag]     TEXT COLLATE NOCASE DEFAULT '',
  [Status]  TINYINT NOT NULL,
  [Type]    TINYINT NOT NULL,
  [LedType] TINYINT DEFAULT 0,
  PRIMARY KEY ([Type], [Status])
);

CREATE TABLE [SYSSigRates] (
  [Rate] TINYINT NOT NULL,
  [Tag]  TEXT COLLATE NOCASE DEFAULT '',
  PRIMARY KEY ([Rate])
);

CREATE TABLE [SYSStandardLEDs] (
  [CPUType]      TINYINT NOT NULL,
  [Frame]        TINYINT NOT NULL,
  [LED]          TINYINT NOT NULL,
  [Status]       TINYINT NOT NULL,
  [Configurable] BOOLEAN DEFAULT 0,
  PRIMARY KEY ([CPUType], [Frame], [LED], [Status])
);

CREATE TABLE [SYSStandardSwitches] (
  [CPUType]      TINYINT NOT NULL,
  [Frame]        TINYINT NOT NULL,
  [SwitchNo]     TINYINT NOT NULL,
  [SwType]       TINYINT DEFAULT 0,
  [Switch]       TINYINT DEFAULT 0,
  [Configurable] BOOLEAN DEFAULT 0,
  PRIMARY KEY ([CPUType], [Frame], [SwitchNo])
);

-- System statuses; LinkedStatus (NULL for none) is shown by the same LED too.
CREATE TABLE [SYSStatusTypes] (
  [Tag]          TEXT COLLATE NOCASE DEFAULT '',
  [Status]       TINYINT NOT NULL,
  [LedType]      TINYINT DEFAULT 0,
  [LinkedStatus] TINYINT,
  PRIMARY KEY ([Status])
);

-- Switch functions; StatusLed (NULL for none) is the status the switch's LED shows.
CREATE TABLE [SYSSwitchTypes] (
  [Tag]       TEXT COLLATE NOCASE DEFAULT '',
  [SwType]    TINYINT NOT NULL,
  [Switch]    TINYINT NOT NULL,
  [StatusLed] TINYINT,
  [SwFlags]   TINYINT DEFAULT 0,
  PRIMARY KEY ([SwType], [Switch])
);

-- Display-text tokens per language: a format with one text argument.
CREATE TABLE [SYSTagTokens] (
  [Language]    TINYINT NOT NULL,
  [ID]          SMALLINT NOT NULL,
  [Text]        TEXT COLLATE NOCASE DEFAULT '',
  [Description] TEXT COLLATE NOCASE DEFAULT '',
  PRIMARY KEY ([Language], [ID])
);

-- Template jobs offered by the Create Job dialog per model, language and agency.
CREATE TABLE [SYSTemplates] (
  [JobID]       SMALLINT NOT NULL,
  [Language]    TINYINT DEFAULT 0,
  [Model]       TINYINT DEFAULT 0,
  [Agency]      TINYINT DEFAULT 0,
  [Description] TEXT COLLATE NOCASE DEFAULT '',
  PRIMARY KEY ([JobID])
);

CREATE TABLE [SYSTimeFormats] (
  [Example]   TEXT COLLATE NOCASE DEFAULT '',
  [TimeFmt]   TINYINT NOT NULL,
  [FmtString] TEXT COLLATE NOCASE DEFAULT '',
  PRIMARY KEY ([TimeFmt])
);

CREATE TABLE [SYSTimers] (
  [TimerNo]     TINYINT NOT NULL,
  [Owner]       TINYINT DEFAULT 255,
  [Duration]    SMALLINT DEFAULT 0,
  [Tag]         TEXT COLLATE NOCASE DEFAULT '',
  [VersionFlag] TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY ([TimerNo], [VersionFlag])
);

CREATE TABLE [SYSIntervalTypes] (
  [Tag]  TEXT COLLATE NOCASE DEFAULT '',
  [Type] TINYINT NOT NULL,
  PRIMARY KEY ([Type])
);

CREATE TABLE [SYSProdIntervalTypes] (
  [Type]        TINYINT NOT NULL,
  [ProductType] TINYINT NOT NULL,
  [Owner]       TINYINT DEFAULT 255,
  PRIMARY KEY ([ProductType], [Type])
);
