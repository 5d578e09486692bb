-- [SYSDBVersion]: the version history of the job database layout. The
-- database version is the row with the highest VersionNo and, among those,
-- the highest IncrVersion: 154. The GUID columns of [Jobs] and [JobVersions]
-- date from V131 revision 21.

INSERT INTO [SYSDBVersion] ([VersionNo], [By], [Date], [Description], [IncrVersion]) VALUES
  (16,  'ZQConfig', '1998-03-02 09:00:00', 'First job database layout', 0),
  (44,  'ZQConfig', '1999-06-14 09:00:00', 'Common-control switch table', 0),
  (51,  'ZQConfig', '1999-11-08 09:00:00', 'LED groups and LED lookup', 0),
  (105, 'ZQConfig', '2002-04-22 09:00:00', 'LED types of LED groups', 0),
  (115, 'ZQConfig', '2003-02-10 09:00:00', 'Display texts per display CPU', 0),
  (122, 'ZQConfig', '2004-05-17 09:00:00', 'Product type and brand of jobs', 0),
  (126, 'ZQConfig', '2005-01-24 09:00:00', 'System messages of displays', 0),
  (128, 'ZQConfig', '2005-09-12 09:00:00', 'Hazard zones', 0),
  (129, 'ZQConfig', '2006-03-06 09:00:00', 'Advanced device properties', 0),
  (131, 'ZQConfig', '2007-02-19 09:00:00', 'Job archives', 0),
  (131, 'ZQConfig', '2007-10-01 09:00:00', 'Job and version GUIDs', 21),
  (152, 'ZQConfig', '2012-06-04 09:00:00', 'Device types widened to 16 bits; output zones', 0),
  (153, 'ZQConfig', '2013-08-19 09:00:00', 'Options of the ZQ-6400-KR family', 0),
  (154, 'ZQConfig', '2014-11-03 09:00:00', 'Status flag 45', 0),
  (154, 'ZQConfig', '2025-02-19 14:08:00', 'Reference data of product types 0 to 6', 1);
