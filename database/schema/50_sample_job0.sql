-- Sample job 0: the scratch job of modify mode (version 0, version type 2).
-- Modify mode fills it from a panel and the program removes it when the job
-- document closes; it ships as an empty ZQ-6400-KR version.

INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType], [JobGUID]) VALUES
  (0, 'Modify Mode', 1, 5, '{guid {00000000-0000-0000-0000-000000000000}}');

INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status], [ChangedBy], [VersionGUID]) VALUES
  (0, 0, '2025-02-19 14:08:00', 'Scratch version of modify mode', 2, 0, 'ZQConfig',
   '{guid {00000000-0000-0000-0000-000000000000}}');

INSERT INTO [Options] ([JobID], [VersionNo], [DevParamType], [SystemType], [Model], [SubsAlarmTm],
    [AutoSuiteResoundTm]) VALUES
  (0, 0, 0, 6, 21, 10, 300);
