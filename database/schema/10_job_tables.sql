-- Job tables: [Jobs], [JobVersions] and the tables of the job-table list.
--
-- Every job table is keyed by a job version (JobID, VersionNo) and follows it
-- through a foreign key to [JobVersions], which follows [Jobs]: deleting a job
-- or a version removes all its rows. References inside one job version
-- (circuit, group, frame, CPU and loop numbers) are not foreign keys; they are
-- listed in references.txt, which the record sets apply on delete and renumber.
--
-- Column types: TINYINT 8-bit, SMALLINT 16-bit, INTEGER 32-bit (all INTEGER
-- affinity), BOOLEAN 0/1, TEXT compared without case, DATETIME "YYYY-MM-DD
-- HH:MM:SS" local time. GUID columns hold the text "{guid {...}}".
-- Columns stand in the order the record sets bind them.

CREATE TABLE [Jobs] (
  [JobID]       SMALLINT NOT NULL,
  [Description] TEXT COLLATE NOCASE DEFAULT '',
  [Brand]       TINYINT DEFAULT 0,
  [ProductType] TINYINT DEFAULT 0,
  [JobGUID]     TEXT COLLATE NOCASE,
  PRIMARY KEY ([JobID])
);

CREATE TABLE [JobVersions] (
  [JobID]        SMALLINT NOT NULL,
  [VersionNo]    SMALLINT NOT NULL,
  [CreationDate] DATETIME,
  [Description]  TEXT COLLATE NOCASE DEFAULT '',
  [Type]         TINYINT DEFAULT 0,
  [Status]       TINYINT DEFAULT 0,
  [ChangedBy]    TEXT COLLATE NOCASE DEFAULT '',
  [VersionGUID]  TEXT COLLATE NOCASE,
  PRIMARY KEY ([JobID], [VersionNo]),
  FOREIGN KEY ([JobID]) REFERENCES [Jobs] ([JobID])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [VersionGUID] ON [JobVersions] ([VersionGUID]);

-- 1
CREATE TABLE [Options] (
  [JobID]                  SMALLINT NOT NULL,
  [VersionNo]              SMALLINT NOT NULL,
  [DevParamType]           TINYINT DEFAULT 0,
  [TwoStage]               BOOLEAN DEFAULT 0,
  [GARelay]                BOOLEAN DEFAULT 0,
  [MonAlert]               BOOLEAN DEFAULT 0,
  [FireDrill]              BOOLEAN DEFAULT 0,
  [ManSigSil]              BOOLEAN DEFAULT 0,
  [ClassAIpts]             BOOLEAN DEFAULT 0,
  [AutoAftHrs]             BOOLEAN DEFAULT 0,
  [ClassALoop]             BOOLEAN DEFAULT 0,
  [LCUDevFlash]            BOOLEAN DEFAULT 0,
  [DriftComp]              BOOLEAN DEFAULT 0,
  [SigSilInhibTm]          SMALLINT DEFAULT -1,
  [AutoGATm]               SMALLINT DEFAULT -1,
  [AutoSigSilTm]           SMALLINT DEFAULT -1,
  [GARate]                 TINYINT DEFAULT 0,
  [PSRate]                 TINYINT DEFAULT 0,
  [LongCode]               BOOLEAN DEFAULT 0,
  [DelayCode]              BOOLEAN DEFAULT 0,
  [CodedSystem]            BOOLEAN DEFAULT 0,
  [ProvingCktTm]           SMALLINT DEFAULT 0,
  [AlmXmitSil]             BOOLEAN DEFAULT 0,
  [PowerfailDelayTm]       SMALLINT DEFAULT 0,
  [ClassATel]              BOOLEAN DEFAULT 0,
  [SystemType]             TINYINT DEFAULT 0,
  [Model]                  TINYINT DEFAULT 0,
  [AutoDiscntCorr]         BOOLEAN DEFAULT 0,
  [SignalCrtIso]           BOOLEAN DEFAULT 0,
  [WaterflowRetOp]         BOOLEAN DEFAULT 0,
  [ComSupvRelay]           BOOLEAN DEFAULT 0,
  [StrobeType]             SMALLINT DEFAULT 0,
  [ClockAdjust]            SMALLINT DEFAULT 0,
  [DaylightSaving]         BOOLEAN DEFAULT 0,
  [PosAlmSeqGlobalFlag]    BOOLEAN DEFAULT 0,
  [PortProtocol]           TINYINT DEFAULT 0,
  [PortBaudRate]           INTEGER DEFAULT 0,
  [ARBuzzSilence]          BOOLEAN DEFAULT 0,
  [SubsequentAlarmPerZone] BOOLEAN DEFAULT 0,
  [COTakePriority]         BOOLEAN DEFAULT 0,
  [SubsAlarmTm]            SMALLINT DEFAULT 0,
  [AutoSuiteResoundTm]     SMALLINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 2: time intervals; -1 in a time field means any value.
CREATE TABLE [Intervals] (
  [JobID]      SMALLINT NOT NULL,
  [VersionNo]  SMALLINT NOT NULL,
  [IntervalNo] SMALLINT NOT NULL,
  [Type]       TINYINT DEFAULT 0,
  [StartMin]   SMALLINT DEFAULT -1,
  [StartHr]    SMALLINT DEFAULT -1,
  [StartDay]   SMALLINT DEFAULT -1,
  [StartMon]   SMALLINT DEFAULT -1,
  [StartYr]    SMALLINT DEFAULT -1,
  [StartDow]   SMALLINT DEFAULT -1,
  [EndMin]     SMALLINT DEFAULT -1,
  [EndHr]      SMALLINT DEFAULT -1,
  [EndDay]     SMALLINT DEFAULT -1,
  [EndMon]     SMALLINT DEFAULT -1,
  [EndYr]      SMALLINT DEFAULT -1,
  [EndDow]     SMALLINT DEFAULT -1,
  PRIMARY KEY ([JobID], [VersionNo], [IntervalNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 3: at most one dialer row per version.
CREATE TABLE [DialerConfig] (
  [JobID]         SMALLINT NOT NULL,
  [VersionNo]     SMALLINT NOT NULL,
  [AccountID1]    TEXT COLLATE NOCASE DEFAULT '',
  [Telephone1]    TEXT COLLATE NOCASE DEFAULT '',
  [ReportFormat1] SMALLINT DEFAULT 0,
  [AccountID2]    TEXT COLLATE NOCASE DEFAULT '',
  [Telephone2]    TEXT COLLATE NOCASE DEFAULT '',
  [ReportFormat2] SMALLINT DEFAULT 0,
  [Tone1]         BOOLEAN DEFAULT 0,
  [Wait1]         BOOLEAN DEFAULT 0,
  [Tone2]         BOOLEAN DEFAULT 0,
  [Wait2]         BOOLEAN DEFAULT 0,
  [AlarmReport]   TINYINT DEFAULT 0,
  [SupvReport]    TINYINT DEFAULT 0,
  [TrblReport]    TINYINT DEFAULT 0,
  [ACLossDelay]   SMALLINT DEFAULT 0,
  [Retries]       SMALLINT DEFAULT 0,
  [RingDetCount]  SMALLINT DEFAULT 0,
  [AutoTestHour]  SMALLINT DEFAULT 0,
  [AutoTestMin]   SMALLINT DEFAULT 0,
  [CellTest]      BOOLEAN DEFAULT 0,
  [CellTestDay]   SMALLINT DEFAULT 0,
  [Mode]          TINYINT DEFAULT 0,
  [Enable]        BOOLEAN DEFAULT 0,
  [AuxDisc]       BOOLEAN DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 4: CPUs (panel nodes). CPU 0 is the master; 1-30 internal bus; 33-63 external bus.
CREATE TABLE [CPUConfig] (
  [JobID]         SMALLINT NOT NULL,
  [VersionNo]     SMALLINT NOT NULL,
  [CPUNo]         TINYINT NOT NULL,
  [CPUType]       TINYINT DEFAULT 0,
  [Printer]       BOOLEAN DEFAULT 0,
  [ReportFF]      BOOLEAN DEFAULT 0,
  [Tag]           TEXT COLLATE NOCASE DEFAULT '',
  [ManEnableMenu] BOOLEAN DEFAULT 0,
  [IncrLampTest]  BOOLEAN DEFAULT 0,
  [Language]      TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CPUNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 5: loops, numbered 0.. over the whole version. APStartAddr is the first
-- analog-addressable address of the loop; 0 (a loop read from a panel that
-- is not an AP loop) lets circuits take any address.
CREATE TABLE [LoopConfig] (
  [JobID]       SMALLINT NOT NULL,
  [VersionNo]   SMALLINT NOT NULL,
  [LoopNo]      TINYINT NOT NULL,
  [LoopType]    TINYINT DEFAULT 0,
  [CPUNo]       TINYINT DEFAULT 0,
  [APStartAddr] SMALLINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [LoopNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 6: circuit (I/O) adders, numbered 0.. per loop.
CREATE TABLE [CktAdders] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [LoopNo]    TINYINT NOT NULL,
  [AdderNo]   TINYINT NOT NULL,
  [AdderType] TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [LoopNo], [AdderNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 7: input circuits, numbered 0.. per version.
CREATE TABLE [InputCircuits] (
  [JobID]            SMALLINT NOT NULL,
  [VersionNo]        SMALLINT NOT NULL,
  [CktNo]            SMALLINT NOT NULL,
  [LoopNo]           TINYINT DEFAULT 0,
  [DevAddr]          SMALLINT DEFAULT 0,
  [DevType]          SMALLINT DEFAULT 0,
  [ProcessType]      TINYINT DEFAULT 0,
  [Silenceable]      BOOLEAN DEFAULT 0,
  [2ndStage]         BOOLEAN DEFAULT 0,
  [DaySens]          TINYINT DEFAULT 0,
  [NightSens]        TINYINT DEFAULT 0,
  [RemoteSw]         SMALLINT DEFAULT 0,
  [Tag]              TEXT COLLATE NOCASE DEFAULT '',
  [Code]             SMALLINT DEFAULT 0,
  [CodeCycles]       TINYINT DEFAULT 0,
  [EnableRqd]        BOOLEAN DEFAULT 0,
  [RateOfRise]       BOOLEAN DEFAULT 0,
  [PosAlmSeq]        BOOLEAN DEFAULT 0,
  [ClassA]           BOOLEAN DEFAULT 0,
  [AdvDayParamIdx]   SMALLINT DEFAULT -1,
  [AdvNightParamIdx] SMALLINT DEFAULT -1,
  [LEDOff]           BOOLEAN DEFAULT 0,
  [PrimDevAddr]      SMALLINT DEFAULT -1,
  [DevOptions]       TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CktNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [InputCircuitsLoop] ON [InputCircuits] ([JobID], [VersionNo], [LoopNo], [DevAddr]);

-- 8: output circuits, numbered 0.. per version.
CREATE TABLE [OutputCircuits] (
  [JobID]       SMALLINT NOT NULL,
  [VersionNo]   SMALLINT NOT NULL,
  [CktNo]       SMALLINT NOT NULL,
  [LoopNo]      TINYINT DEFAULT 0,
  [DevAddr]     SMALLINT DEFAULT 0,
  [DevType]     SMALLINT DEFAULT 0,
  [ProcessType] TINYINT DEFAULT 0,
  [Silenceable] BOOLEAN DEFAULT 0,
  [Tag]         TEXT COLLATE NOCASE DEFAULT '',
  [NonCoded]    BOOLEAN DEFAULT 0,
  [AuxReset]    BOOLEAN DEFAULT 0,
  [Delay]       SMALLINT DEFAULT 0,
  [ClassA]      BOOLEAN DEFAULT 0,
  [LEDOff]      BOOLEAN DEFAULT 0,
  [PrimDevAddr] SMALLINT DEFAULT -1,
  [DevOptions]  TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CktNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [OutputCircuitsLoop] ON [OutputCircuits] ([JobID], [VersionNo], [LoopNo], [DevAddr]);

-- 9: input to output correlations (a pair at most once).
CREATE TABLE [IOCorrs] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [IptCkt]    SMALLINT NOT NULL,
  [OptCkt]    SMALLINT NOT NULL,
  PRIMARY KEY ([JobID], [VersionNo], [IptCkt], [OptCkt]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [IOCorrsOpt] ON [IOCorrs] ([JobID], [VersionNo], [OptCkt]);

-- 10: three flags per system status.
CREATE TABLE [StatusFlags] (
  [JobID]       SMALLINT NOT NULL,
  [VersionNo]   SMALLINT NOT NULL,
  [Status]      TINYINT NOT NULL,
  [2ndStage]    BOOLEAN DEFAULT 0,
  [Silenceable] BOOLEAN DEFAULT 0,
  [EnableRqd]   BOOLEAN DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [Status]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 11: system status to output correlations.
CREATE TABLE [StatusCorrs] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [Status]    TINYINT NOT NULL,
  [OptCkt]    SMALLINT NOT NULL,
  PRIMARY KEY ([JobID], [VersionNo], [Status], [OptCkt]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 12: manual-control groups, numbered 0.. per version. Tag0-Tag2 are the
-- display texts of older databases, read by the LED lookups and converters.
CREATE TABLE [ManCtrlGroups] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CtrlGrp]   SMALLINT NOT NULL,
  [CtrlType]  TINYINT DEFAULT 0,
  [SysReset]  BOOLEAN DEFAULT 0,
  [AuxReset]  BOOLEAN DEFAULT 0,
  [IptDelay]  BOOLEAN DEFAULT 0,
  [OptDelay]  BOOLEAN DEFAULT 0,
  [ManEnable] BOOLEAN DEFAULT 0,
  [Tag0]      TEXT COLLATE NOCASE DEFAULT '',
  [Tag1]      TEXT COLLATE NOCASE DEFAULT '',
  [Tag2]      TEXT COLLATE NOCASE DEFAULT '',
  PRIMARY KEY ([JobID], [VersionNo], [CtrlGrp]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 13
CREATE TABLE [ManCtrlIpts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CtrlGrp]   SMALLINT NOT NULL,
  [State]     TINYINT DEFAULT 0,
  [IptCkt]    SMALLINT NOT NULL,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [ManCtrlIptsGrp] ON [ManCtrlIpts] ([JobID], [VersionNo], [CtrlGrp], [State], [IptCkt]);

-- 14
CREATE TABLE [ManCtrlOpts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CtrlGrp]   SMALLINT NOT NULL,
  [State]     TINYINT DEFAULT 0,
  [OptCkt]    SMALLINT NOT NULL,
  [TurnOn]    BOOLEAN DEFAULT 0,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [ManCtrlOptsGrp] ON [ManCtrlOpts] ([JobID], [VersionNo], [CtrlGrp], [State], [OptCkt]);

-- 15: proving groups, numbered 0.. per version. Tag is the display text of
-- older databases, read by the LED lookups and converters.
CREATE TABLE [ProvingCtrl] (
  [JobID]      SMALLINT NOT NULL,
  [VersionNo]  SMALLINT NOT NULL,
  [ProvingGrp] SMALLINT NOT NULL,
  [OptCkt]     SMALLINT DEFAULT 0,
  [Tag]        TEXT COLLATE NOCASE DEFAULT '',
  PRIMARY KEY ([JobID], [VersionNo], [ProvingGrp]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 16
CREATE TABLE [ProvingIpts] (
  [JobID]      SMALLINT NOT NULL,
  [VersionNo]  SMALLINT NOT NULL,
  [ProvingGrp] SMALLINT NOT NULL,
  [IptCkt]     SMALLINT NOT NULL,
  [MatchState] BOOLEAN DEFAULT 0,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [ProvingIptsGrp] ON [ProvingIpts] ([JobID], [VersionNo], [ProvingGrp], [IptCkt]);

-- 17: one row per display CPU.
CREATE TABLE [DisplayConfig] (
  [JobID]              SMALLINT NOT NULL,
  [VersionNo]          SMALLINT NOT NULL,
  [CPUNo]              TINYINT NOT NULL,
  [TimeFmt]            TINYINT DEFAULT 0,
  [PassCode1]          TEXT COLLATE NOCASE DEFAULT '',
  [PassCode2]          TEXT COLLATE NOCASE DEFAULT '',
  [PassCode3]          TEXT COLLATE NOCASE DEFAULT '',
  [SysNormalMsg]       TEXT COLLATE NOCASE DEFAULT '',
  [AfterHrsMsg]        TEXT COLLATE NOCASE DEFAULT '',
  [ALReports]          TINYINT DEFAULT 0,
  [ALAuxBypass]        TINYINT DEFAULT 0,
  [ALDevBypass]        TINYINT DEFAULT 0,
  [ALLoopBypass]       TINYINT DEFAULT 0,
  [ALWalkTest]         TINYINT DEFAULT 0,
  [ALSetAfterHrs]      TINYINT DEFAULT 0,
  [ALSetTimeDate]      TINYINT DEFAULT 0,
  [ALClrEventLog]      TINYINT DEFAULT 0,
  [ALClrVerifCnt]      TINYINT DEFAULT 0,
  [ALAutoProgram]      TINYINT DEFAULT 0,
  [Tag]                TEXT COLLATE NOCASE DEFAULT '',
  [ALManualEnable]     TINYINT DEFAULT 0,
  [ALDaylightAndClock] TINYINT DEFAULT 0,
  [ALDiallerConfig]    TINYINT DEFAULT 0,
  [ALDiallerTest]      TINYINT DEFAULT 0,
  [ALGroupBypass]      TINYINT DEFAULT 0,
  [ALPanelConfig]      TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CPUNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 18: the frames of a display CPU, numbered 0.. per CPU.
CREATE TABLE [DisplayFrames] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CPUNo]     TINYINT NOT NULL,
  [FrameNo]   TINYINT NOT NULL,
  [FrameType] TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CPUNo], [FrameNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 19: custom messages, numbered 0.. per version.
CREATE TABLE [Messages] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [MsgNo]     INTEGER NOT NULL,
  [Message]   TEXT COLLATE NOCASE DEFAULT '',
  [MsgType]   SMALLINT DEFAULT 0,
  [CPUNo]     TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [MsgNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 20: the custom message a display CPU shows for an input circuit (one per CPU and circuit).
CREATE TABLE [DisplayIptCkts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CPUNo]     TINYINT NOT NULL,
  [CktNo]     SMALLINT NOT NULL,
  [MsgNo]     INTEGER DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CPUNo], [CktNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 21
CREATE TABLE [DisplayOptCkts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CPUNo]     TINYINT NOT NULL,
  [CktNo]     SMALLINT NOT NULL,
  [MsgNo]     INTEGER DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CPUNo], [CktNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 22
CREATE TABLE [DisplayManCtrlGrps] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CtrlGrp]   SMALLINT NOT NULL,
  [CPUNo]     TINYINT NOT NULL,
  [Tag1]      TEXT COLLATE NOCASE DEFAULT '',
  [Tag2]      TEXT COLLATE NOCASE DEFAULT '',
  [Tag0]      TEXT COLLATE NOCASE DEFAULT '',
  PRIMARY KEY ([JobID], [VersionNo], [CtrlGrp], [CPUNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 23
CREATE TABLE [DisplayProvingCtrl] (
  [JobID]      SMALLINT NOT NULL,
  [VersionNo]  SMALLINT NOT NULL,
  [ProvingGrp] SMALLINT NOT NULL,
  [CPUNo]      TINYINT NOT NULL,
  [Tag]        TEXT COLLATE NOCASE DEFAULT '',
  PRIMARY KEY ([JobID], [VersionNo], [ProvingGrp], [CPUNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 24: LED groups, numbered 0.. per version.
CREATE TABLE [LedDefinitions] (
  [JobID]      SMALLINT NOT NULL,
  [VersionNo]  SMALLINT NOT NULL,
  [LedGrp]     SMALLINT NOT NULL,
  [AllActive]  TINYINT DEFAULT 0,
  [Alert]      TINYINT DEFAULT 0,
  [SomeActive] TINYINT DEFAULT 0,
  [PreAlarm]   TINYINT DEFAULT 0,
  [Unbypass]   TINYINT DEFAULT 0,
  [ManCtrl0]   TINYINT DEFAULT 0,
  [ManCtrl1]   TINYINT DEFAULT 0,
  [ManCtrl2]   TINYINT DEFAULT 0,
  [Trouble]    TINYINT DEFAULT 0,
  [Tag]        TEXT COLLATE NOCASE DEFAULT '',
  [LedType]    TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [LedGrp]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 25: which LED (CPU, frame, LED) shows which LED group; an LED may show several.
CREATE TABLE [LedLookup] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CPUNo]     TINYINT NOT NULL,
  [FrameNo]   TINYINT NOT NULL,
  [LedNo]     TINYINT NOT NULL,
  [LedGrp]    SMALLINT NOT NULL,
  PRIMARY KEY ([JobID], [VersionNo], [CPUNo], [FrameNo], [LedNo], [LedGrp]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [LedLookupGrp] ON [LedLookup] ([JobID], [VersionNo], [LedGrp]);

-- 26
CREATE TABLE [LedIpts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [LedGrp]    SMALLINT NOT NULL,
  [IptCkt]    SMALLINT NOT NULL,
  [ChkActive] BOOLEAN DEFAULT 0,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [LedIptsGrp] ON [LedIpts] ([JobID], [VersionNo], [LedGrp], [IptCkt]);

-- 27
CREATE TABLE [LedOpts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [LedGrp]    SMALLINT NOT NULL,
  [OptCkt]    SMALLINT NOT NULL,
  [ChkActive] BOOLEAN DEFAULT 0,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [LedOptsGrp] ON [LedOpts] ([JobID], [VersionNo], [LedGrp], [OptCkt]);

-- 28
CREATE TABLE [LedManCtrlStat] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [LedGrp]    SMALLINT NOT NULL,
  [CtrlGrp]   SMALLINT NOT NULL,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [LedManCtrlStatGrp] ON [LedManCtrlStat] ([JobID], [VersionNo], [LedGrp], [CtrlGrp]);

-- 29
CREATE TABLE [LedProvingStat] (
  [JobID]      SMALLINT NOT NULL,
  [VersionNo]  SMALLINT NOT NULL,
  [LedGrp]     SMALLINT NOT NULL,
  [ProvingGrp] SMALLINT NOT NULL,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [LedProvingStatGrp] ON [LedProvingStat] ([JobID], [VersionNo], [LedGrp], [ProvingGrp]);

-- 30
CREATE TABLE [LedQueueStat] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [LedGrp]    SMALLINT NOT NULL,
  [Status]    TINYINT NOT NULL,
  [Type]      TINYINT NOT NULL,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [LedQueueStatGrp] ON [LedQueueStat] ([JobID], [VersionNo], [LedGrp], [Type], [Status]);

-- 31
CREATE TABLE [LedComCtlStat] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [LedGrp]    SMALLINT NOT NULL,
  [Status]    TINYINT NOT NULL,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
CREATE INDEX [LedComCtlStatGrp] ON [LedComCtlStat] ([JobID], [VersionNo], [LedGrp], [Status]);

-- 32: a switch that acts as an input circuit.
CREATE TABLE [SwInputs] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CPUNo]     TINYINT NOT NULL,
  [FrameNo]   TINYINT NOT NULL,
  [SwitchNo]  TINYINT NOT NULL,
  [IptCkt]    SMALLINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 33: a switch that drives a manual-control group.
CREATE TABLE [SwManCtrl] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CPUNo]     TINYINT NOT NULL,
  [FrameNo]   TINYINT NOT NULL,
  [SwitchNo]  TINYINT NOT NULL,
  [CtrlGrp]   SMALLINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 34: a common-control switch (a system function by switch type and code).
CREATE TABLE [SwComCtrl] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CPUNo]     TINYINT NOT NULL,
  [FrameNo]   TINYINT NOT NULL,
  [SwitchNo]  TINYINT NOT NULL,
  [SwType]    TINYINT DEFAULT 0,
  [Switch]    TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 35: bypass groups, numbered 1.. per version; LEDGrp -1 = no LED.
CREATE TABLE [BypGrps] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [BypGrpNo]  SMALLINT NOT NULL,
  [Tag]       TEXT COLLATE NOCASE DEFAULT '',
  [LEDGrp]    SMALLINT DEFAULT -1,
  PRIMARY KEY ([JobID], [VersionNo], [BypGrpNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 36
CREATE TABLE [BypIptCkts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [BypGrpNo]  SMALLINT NOT NULL,
  [CktNo]     SMALLINT NOT NULL,
  PRIMARY KEY ([JobID], [VersionNo], [BypGrpNo], [CktNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 37
CREATE TABLE [BypOptCkts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [BypGrpNo]  SMALLINT NOT NULL,
  [CktNo]     SMALLINT NOT NULL,
  PRIMARY KEY ([JobID], [VersionNo], [BypGrpNo], [CktNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 38: hazard zones, numbered 0.. per version.
CREATE TABLE [HazardZones] (
  [JobID]           SMALLINT NOT NULL,
  [VersionNo]       SMALLINT NOT NULL,
  [ZoneNo]          SMALLINT NOT NULL,
  [Tag]             TEXT COLLATE NOCASE DEFAULT '',
  [Type]            TINYINT DEFAULT 0,
  [CrossZoneType]   TINYINT DEFAULT 0,
  [AbortType]       TINYINT DEFAULT 0,
  [Delay]           SMALLINT DEFAULT 0,
  [SoakDelay]       SMALLINT DEFAULT 0,
  [ManReleaseDelay] SMALLINT DEFAULT 0,
  [ManOverAbort]    BOOLEAN DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [ZoneNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 39
CREATE TABLE [HazardIptCkts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [ZoneNo]    SMALLINT NOT NULL,
  [CktNo]     SMALLINT NOT NULL,
  [CorrType]  TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [ZoneNo], [CktNo], [CorrType]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 40
CREATE TABLE [HazardOptCkts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [ZoneNo]    SMALLINT NOT NULL,
  [CktNo]     SMALLINT NOT NULL,
  [CorrType]  TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [ZoneNo], [CktNo], [CorrType]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 41: advanced sensitivity settings, Index from 100.
CREATE TABLE [AdvProperties] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [Index]     SMALLINT NOT NULL,
  [DevType]   SMALLINT DEFAULT 0,
  [Mode]      TINYINT DEFAULT 0,
  [Threshold] TINYINT DEFAULT 0,
  [ParamA]    SMALLINT DEFAULT 0,
  [ParamB]    SMALLINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [Index]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 42: output zones, numbered 0.. per version.
CREATE TABLE [OutputZones] (
  [JobID]       SMALLINT NOT NULL,
  [VersionNo]   SMALLINT NOT NULL,
  [CktNo]       SMALLINT NOT NULL,
  [DevAddr]     SMALLINT DEFAULT 0,
  [ProcessType] TINYINT DEFAULT 0,
  [Silenceable] BOOLEAN DEFAULT 0,
  [Tag]         TEXT COLLATE NOCASE DEFAULT '',
  [AuxReset]    BOOLEAN DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [CktNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 43: output circuit to output zone.
CREATE TABLE [OptZnCorrs] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [OptCkt]    SMALLINT NOT NULL,
  [OptZnCkt]  SMALLINT NOT NULL,
  PRIMARY KEY ([JobID], [VersionNo], [OptCkt], [OptZnCkt]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 44: input circuit to output zone.
CREATE TABLE [IptOptZnCorrs] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [IptCkt]    SMALLINT NOT NULL,
  [OptZnCkt]  SMALLINT NOT NULL,
  PRIMARY KEY ([JobID], [VersionNo], [IptCkt], [OptZnCkt]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- 45: system status to output zone.
CREATE TABLE [StatusOptZnCorrs] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [Status]    TINYINT NOT NULL,
  [OptZnCkt]  SMALLINT NOT NULL,
  PRIMARY KEY ([JobID], [VersionNo], [Status], [OptZnCkt]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
