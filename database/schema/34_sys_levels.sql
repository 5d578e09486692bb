-- Sensitivity levels and detector constants.
--
-- [SYSCktLevels]: levels of conventional and KR detectors. Value is the
-- alarm threshold in hundredths of a percent obscuration less 25 (level text
-- = (Value + 25) / 100); levels 1-31 cover the values 175 to 325 in steps of
-- 5, the range the panel reports; level 22 is the default.
--
-- [SYSDevLevels]: levels 0-39 of the addressable CP, Hochiki and AP
-- detectors for both device parameter sets (0 ULI, 1 ULC), with and without
-- drift compensation. Value: 0 at level 0; the "Heat" entry (6) of the level
-- texts for heat detectors; else the obscuration in hundredths of a percent
-- (0.50% at level 1, 0.10% per level). Increment: the alarm increment the
-- panel uses at that level, rising with the level (the panel requires the
-- redaverar and acclimate increments of level 22 to lie below level 29's).

INSERT INTO [SYSCktLevels] ([Level], [Value], [Increment], [Default])
WITH RECURSIVE lv(l) AS (SELECT 0 UNION ALL SELECT l + 1 FROM lv WHERE l < 39)
SELECT l,
       CASE WHEN l = 0 THEN 0 WHEN l <= 31 THEN 175 + (l - 1) * 5 ELSE 330 + (l - 32) * 5 END,
       l * 2,
       CASE WHEN l = 22 THEN 1 ELSE 0 END
  FROM lv ORDER BY l;

INSERT INTO [SYSDevLevels] ([DevParamType], [Level], [DevType], [DriftEnabled], [Value], [Increment])
WITH RECURSIVE lv(l) AS (SELECT 0 UNION ALL SELECT l + 1 FROM lv WHERE l < 39),
  dt(t, heat, base) AS (VALUES
    (257, 0, 120), (258, 0, 110), (259, 0, 100), (260, 1, 60), (264, 0, 130), (266, 0, 90),
    (1537, 0, 120), (1538, 0, 100), (1539, 1, 60), (1540, 0, 100),
    (2048, 0, 30), (2049, 0, 20), (2050, 0, 25), (2051, 1, 10), (2052, 1, 12), (2053, 0, 22), (2054, 0, 28)),
  pt(p) AS (VALUES (0), (1)),
  dr(d) AS (VALUES (0), (1))
SELECT p, l, t, d,
       CASE WHEN l = 0 THEN 0 WHEN heat THEN 6 ELSE 50 + (l - 1) * 10 + p * 5 END,
       CASE WHEN l = 0 THEN 0 ELSE base + l * (CASE WHEN t >= 2048 THEN 4 ELSE 8 END) + p * 2 + d END
  FROM pt, dt, dr, lv
 ORDER BY p, t, d, l;

-- Device parameter sets; the Tag names the listing agency.
INSERT INTO [SYSDevParams] ([Tag], [DevParamType],
    [MaxCleanPW4Photo], [NomCleanPW4Photo], [MinCleanPW4Photo], [MaxAvgPW4Photo], [MinAvgPW4Photo],
    [MaxAbsPW4Photo], [MinAbsPW4Photo], [MinTestPW4Photo],
    [MaxCleanPW4Ion1251], [NomCleanPW4Ion1251], [MinCleanPW4Ion1251], [MaxAvgPW4Ion1251], [MinAvgPW4Ion1251],
    [MaxAbsPW4Ion1251], [MinAbsPW4Ion1251], [MinTestPW4Ion1251],
    [MaxCleanPW4Ion1551], [NomCleanPW4Ion1551], [MinCleanPW4Ion1551], [MaxAvgPW4Ion1551], [MinAvgPW4Ion1551],
    [MaxAbsPW4Ion1551], [MinAbsPW4Ion1551], [MinTestPW4Ion1551],
    [NomCleanPW4Thermal], [MinTestPW4Thermal]) VALUES
  ('ULI', 0, 450, 300, 150, 600, 100, 900, 50, 700,
             520, 400, 280, 640, 200, 950, 100, 750,
             500, 380, 260, 620, 180, 930, 90, 730,
             512, 600),
  ('ULC', 1, 430, 290, 150, 580, 110, 880, 60, 680,
             500, 390, 280, 620, 210, 930, 110, 730,
             480, 370, 260, 600, 190, 910, 100, 710,
             512, 590);

-- Alarm thresholds per obscuration step (0.10% per step) of both sets.
INSERT INTO [SYSDevThresholds] ([DevParamType], [Obscuration], [Ion1251Fixed], [Ion1251Incremental],
    [Ion1551Fixed], [Ion1551Incremental], [PhotoFixed], [PhotoIncremental])
WITH RECURSIVE ob(o) AS (SELECT 0 UNION ALL SELECT o + 1 FROM ob WHERE o < 39),
  pt(p) AS (VALUES (0), (1))
SELECT p, o,
       400 + o * 12 + p * 6, 20 + o * 3 + p,
       380 + o * 11 + p * 6, 18 + o * 3 + p,
       300 + o * 15 + p * 6, 15 + o * 4 + p
  FROM pt, ob
 ORDER BY p, o;

-- Hochiki sensor ranges: sensor types 0 ion, 1 photo, 2 heat, 3 multi.
INSERT INTO [SYSHochParams] ([DevParamType], [SensorType],
    [ZpNormalMin], [ZpNormalMax], [ZpMaintLowMin], [ZpMaintLowMax], [ZpMaintHighMin], [ZpMaintHighMax],
    [ZpFaultMin], [ZpFaultMax], [FpNormalMin], [FpNormalMax], [FpMaintLowMin], [FpMaintLowMax],
    [FpMaintHighMin], [FpMaintHighMax], [FpFaultMin], [FpFaultMax]) VALUES
  (0, 0, 40, 80, 30, 39, 81, 100, 0, 29, 120, 200, 100, 119, 201, 230, 0, 99),
  (0, 1, 20, 60, 10, 19, 61, 90,  0, 9,  100, 180, 80,  99,  181, 220, 0, 79),
  (0, 2, 50, 90, 40, 49, 91, 110, 0, 39, 130, 210, 110, 129, 211, 240, 0, 109),
  (0, 3, 30, 70, 20, 29, 71, 95,  0, 19, 110, 190, 90,  109, 191, 225, 0, 89),
  (1, 0, 42, 82, 32, 41, 83, 102, 0, 31, 122, 202, 102, 121, 203, 232, 0, 101),
  (1, 1, 22, 62, 12, 21, 63, 92,  0, 11, 102, 182, 82,  101, 183, 222, 0, 81),
  (1, 2, 52, 92, 42, 51, 93, 112, 0, 41, 132, 212, 112, 131, 213, 242, 0, 111),
  (1, 3, 32, 72, 22, 31, 73, 97,  0, 21, 112, 192, 92,  111, 193, 227, 0, 91);
