-- Stored queries of the job database, kept as rows of [ZQQueryDefs]: the
-- query's name and its SQL text, which names its parameters as :name.

CREATE TABLE [ZQQueryDefs] (
  [Name] TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  [SQL]  TEXT NOT NULL
);

-- Advanced device properties that no input circuit of their version uses.
INSERT INTO [ZQQueryDefs] ([Name], [SQL]) VALUES ('DelOrphanAdvProp',
'DELETE FROM [AdvProperties]
 WHERE NOT EXISTS (SELECT 1 FROM [InputCircuits] AS i
                    WHERE i.[JobID] = [AdvProperties].[JobID]
                      AND i.[VersionNo] = [AdvProperties].[VersionNo]
                      AND (i.[AdvDayParamIdx] = [AdvProperties].[Index]
                        OR i.[AdvNightParamIdx] = [AdvProperties].[Index]))');

-- Input circuits of job JobNum (32-bit) that no output circuit, output zone
-- or hazard zone follows.
INSERT INTO [ZQQueryDefs] ([Name], [SQL]) VALUES ('IptNotCorr',
'SELECT i.[JobID] AS [JobID], i.[VersionNo] AS [VersionNo], i.[CktNo] AS [CktNo],
        i.[LoopNo] AS [LoopNo], i.[DevAddr] AS [DevAddr], i.[ProcessType] AS [ProcessType]
   FROM [InputCircuits] AS i
  WHERE i.[JobID] = :JobNum
    AND NOT EXISTS (SELECT 1 FROM [IOCorrs] AS c
                     WHERE c.[JobID] = i.[JobID] AND c.[VersionNo] = i.[VersionNo]
                       AND c.[IptCkt] = i.[CktNo])
    AND NOT EXISTS (SELECT 1 FROM [IptOptZnCorrs] AS z
                     WHERE z.[JobID] = i.[JobID] AND z.[VersionNo] = i.[VersionNo]
                       AND z.[IptCkt] = i.[CktNo])
    AND NOT EXISTS (SELECT 1 FROM [HazardIptCkts] AS h
                     WHERE h.[JobID] = i.[JobID] AND h.[VersionNo] = i.[VersionNo]
                       AND h.[CktNo] = i.[CktNo])');
