-- Job tables of older database generations. Only the table converters read
-- them, from older source databases; this database keeps them empty so that
-- the converters find the same layout here as there.
-- The first generation's [LedLookup] (Type, Index and Tag in place of LedGrp)
-- shares its name with today's table and is therefore not created here.

-- Display messages of input circuits before [DisplayIptCkts].
CREATE TABLE [DisplayCkts] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CPUNo]     TINYINT DEFAULT 0,
  [CktNo]     SMALLINT DEFAULT 0,
  [MsgNo]     INTEGER DEFAULT 0,
  [Queue]     TINYINT DEFAULT 0,
  [GrpNo]     SMALLINT DEFAULT 0,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- Frames of the one remote annunciator before [DisplayFrames] had a CPU.
CREATE TABLE [RAFrames] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [FrameNo]   TINYINT NOT NULL,
  [FrameType] TINYINT DEFAULT 0,
  PRIMARY KEY ([JobID], [VersionNo], [FrameNo]),
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- Switches of the first generation.
CREATE TABLE [SwLookup] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [CPUNo]     TINYINT DEFAULT 0,
  [FrameNo]   TINYINT DEFAULT 0,
  [SwitchNo]  TINYINT DEFAULT 0,
  [SwType]    TINYINT DEFAULT 0,
  [Switch]    TINYINT DEFAULT 0,
  [Tag]       TEXT COLLATE NOCASE DEFAULT '',
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

CREATE TABLE [RASwLookup] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [FrameNo]   TINYINT DEFAULT 0,
  [SwitchNo]  TINYINT DEFAULT 0,
  [SwType]    TINYINT DEFAULT 0,
  [Switch]    TINYINT DEFAULT 0,
  [Tag]       TEXT COLLATE NOCASE DEFAULT '',
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- LED groups of the first generation: the input circuits of each group.
CREATE TABLE [LedGrps] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [LedGroup]  SMALLINT DEFAULT 0,
  [IptCkt]    SMALLINT DEFAULT 0,
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);

-- Remote-annunciator LEDs of the first generation.
CREATE TABLE [RALedLookup] (
  [JobID]     SMALLINT NOT NULL,
  [VersionNo] SMALLINT NOT NULL,
  [FrameNo]   TINYINT DEFAULT 0,
  [LedNo]     TINYINT DEFAULT 0,
  [Type]      TINYINT DEFAULT 0,
  [Index]     SMALLINT DEFAULT 0,
  [Tag]       TEXT COLLATE NOCASE DEFAULT '',
  FOREIGN KEY ([JobID], [VersionNo]) REFERENCES [JobVersions] ([JobID], [VersionNo])
    ON DELETE CASCADE ON UPDATE CASCADE
);
