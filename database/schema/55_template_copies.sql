-- The templates of New Job as shipped, apart from the sample jobs a user
-- edits: the job -100 - N holds the latest version of template job N of
-- [SYSTemplates] as it stands above, under its own version number, with a
-- job GUID of its own and no version GUID (nothing a panel or an archive
-- names). New Job copies a template from here; a database without these
-- jobs (one made by an earlier build) copies the template job itself.
-- The job chooser and the job lists show jobs above 0 only.

-- Rows of a version refer to each other; the keys are checked at the end.
PRAGMA defer_foreign_keys = ON;

CREATE TEMP TABLE [ZQTemplateVersions] AS
  SELECT v.[JobID], MAX(v.[VersionNo]) AS [VersionNo] FROM [JobVersions] v
  WHERE v.[JobID] IN (SELECT [JobID] FROM [SYSTemplates]) GROUP BY v.[JobID];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [Jobs] WHERE [JobID] IN (SELECT [JobID] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobGUID] = CASE [JobID]
    WHEN 1 THEN '{guid {A41E7C20-3B95-4D1F-8C62-7E0D9B5A1F31}}'
    WHEN 2 THEN '{guid {A41E7C20-3B95-4D1F-8C62-7E0D9B5A1F32}}'
    WHEN 3 THEN '{guid {A41E7C20-3B95-4D1F-8C62-7E0D9B5A1F33}}'
    WHEN 4 THEN '{guid {A41E7C20-3B95-4D1F-8C62-7E0D9B5A1F34}}' END,
  [JobID] = -100 - [JobID];
INSERT INTO [Jobs] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [JobVersions]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID], [Status] = 0,
  [VersionGUID] = '{guid {00000000-0000-0000-0000-000000000000}}';
INSERT INTO [JobVersions] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [Options]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [Options] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [Intervals]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [Intervals] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [DialerConfig]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [DialerConfig] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [CPUConfig]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [CPUConfig] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LoopConfig]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LoopConfig] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [CktAdders]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [CktAdders] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [InputCircuits]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [InputCircuits] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [OutputCircuits]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [OutputCircuits] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [IOCorrs]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [IOCorrs] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [StatusFlags]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [StatusFlags] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [StatusCorrs]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [StatusCorrs] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [ManCtrlGroups]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [ManCtrlGroups] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [ManCtrlIpts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [ManCtrlIpts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [ManCtrlOpts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [ManCtrlOpts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [ProvingCtrl]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [ProvingCtrl] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [ProvingIpts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [ProvingIpts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [DisplayConfig]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [DisplayConfig] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [DisplayFrames]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [DisplayFrames] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [Messages]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [Messages] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [DisplayIptCkts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [DisplayIptCkts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [DisplayOptCkts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [DisplayOptCkts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [DisplayManCtrlGrps]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [DisplayManCtrlGrps] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [DisplayProvingCtrl]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [DisplayProvingCtrl] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LedDefinitions]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LedDefinitions] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LedLookup]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LedLookup] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LedIpts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LedIpts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LedOpts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LedOpts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LedManCtrlStat]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LedManCtrlStat] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LedProvingStat]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LedProvingStat] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LedQueueStat]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LedQueueStat] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LedComCtlStat]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LedComCtlStat] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [SwInputs]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [SwInputs] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [SwManCtrl]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [SwManCtrl] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [SwComCtrl]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [SwComCtrl] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [BypGrps]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [BypGrps] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [BypIptCkts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [BypIptCkts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [BypOptCkts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [BypOptCkts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [HazardZones]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [HazardZones] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [HazardIptCkts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [HazardIptCkts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [HazardOptCkts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [HazardOptCkts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [AdvProperties]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [AdvProperties] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [OutputZones]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [OutputZones] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [OptZnCorrs]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [OptZnCorrs] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [IptOptZnCorrs]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [IptOptZnCorrs] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [StatusOptZnCorrs]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [StatusOptZnCorrs] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [DisplayCkts]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [DisplayCkts] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [RAFrames]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [RAFrames] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [SwLookup]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [SwLookup] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [RASwLookup]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [RASwLookup] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [LedGrps]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [LedGrps] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

CREATE TEMP TABLE [ZQTemplateRows] AS SELECT * FROM [RALedLookup]
  WHERE ([JobID], [VersionNo]) IN (SELECT [JobID], [VersionNo] FROM [ZQTemplateVersions]);
UPDATE [ZQTemplateRows] SET [JobID] = -100 - [JobID];
INSERT INTO [RALedLookup] SELECT * FROM [ZQTemplateRows];
DROP TABLE [ZQTemplateRows];

DROP TABLE [ZQTemplateVersions];
