-- Products, brands and their combinations, models with their features, and
-- the template jobs offered per model. Product names are those the panels
-- report. Models 21 (ZQ-6400-KR, system type 6) and 22 (ZQ-5190-KR, system
-- type 7) are the models of the Create Job dialog; the others serve older
-- jobs and archives (system type 1 is looked up as 2). Every product and
-- brand combination has a model of the product's system type, so a panel of
-- any combination the program accepts finds its model.

INSERT INTO [SYSProducts] ([Tag], [ProductType], [SupportsStatusCorrs], [SupportsDialer], [SystemType]) VALUES
  ('ZQ-7000',    0, 1, 0, 0),
  ('ZQ-640',     1, 1, 0, 0),
  ('ZQ-6400',    2, 1, 1, 3),
  ('ZQ-6400-AP', 3, 1, 1, 3),
  ('ZQ-5190-AP', 4, 1, 1, 5),
  ('ZQ-6400-KR', 5, 1, 1, 6),
  ('ZQ-5190-KR', 6, 1, 1, 7);

INSERT INTO [SYSBrands] ([Tag], [Brand], [Legal], [Rank]) VALUES
  ('Unbranded', 0, 'Configuration tool for ZQ fire alarm control panels.', 3),
  ('Palvane',   1, 'Copyright Palvane. All rights reserved.', 1),
  ('Tervala',   2, 'Copyright Tervala. All rights reserved.', 2);

-- Every product with every brand; the tag is what the job lists show.
INSERT INTO [SYSProdBrand] ([Tag], [ProductType], [Brand]) VALUES
  ('ZQ-7000',        0, 0), ('ZQ-7000',        0, 1), ('TV-7000',        0, 2),
  ('ZQ-640',         1, 0), ('ZQ-640',         1, 1), ('TV-640',         1, 2),
  ('ZQ-6400',        2, 0), ('ZQ-6400',        2, 1), ('TV-6400',        2, 2),
  ('ZQ-6400-AP',     3, 0), ('ZQ-6400-AP',     3, 1), ('TV-6400-AP',     3, 2),
  ('ZQ-5190-AP',     4, 0), ('ZQ-5190-AP',     4, 1), ('TV-5190-AP',     4, 2),
  ('ZQ-6400-KR',     5, 0), ('ZQ-6400-KR',     5, 1), ('TV-6400-KR',     5, 2),
  ('ZQ-5190-KR',     6, 0), ('ZQ-5190-KR',     6, 1), ('TV-5190-KR',     6, 2);

INSERT INTO [SYSModels] ([Model], [ProductType], [Brand], [SystemType], [Tag]) VALUES
  (1,  0, 0, 0, 'ZQ-7000 Standard'),
  (2,  0, 0, 2, 'ZQ-7000 Large'),
  (3,  0, 1, 0, 'ZQ-7000 Standard'),
  (4,  0, 1, 2, 'ZQ-7000 Large'),
  (5,  0, 2, 0, 'TV-7000 Standard'),
  (6,  0, 2, 2, 'TV-7000 Large'),
  (7,  1, 0, 0, 'ZQ-640 Compact'),
  (8,  1, 0, 2, 'ZQ-640 Network'),
  (9,  1, 1, 0, 'ZQ-640 Compact'),
  (10, 1, 1, 2, 'ZQ-640 Network'),
  (11, 2, 1, 3, 'ZQ-6400'),
  (12, 3, 1, 3, 'ZQ-6400-AP'),
  (13, 3, 1, 3, 'ZQ-6400-AP Dialer'),
  (14, 4, 1, 5, 'ZQ-5190-AP'),
  (15, 2, 2, 3, 'TV-6400'),
  (16, 3, 2, 3, 'TV-6400-AP'),
  (17, 4, 2, 5, 'TV-5190-AP'),
  (21, 5, 1, 6, 'ZQ-6400-KR'),
  (22, 6, 1, 7, 'ZQ-5190-KR'),
  (23, 5, 2, 6, 'TV-6400-KR'),
  (24, 6, 2, 7, 'TV-5190-KR'),
  (25, 1, 2, 0, 'TV-640 Compact'),
  (26, 1, 2, 2, 'TV-640 Network'),
  (27, 2, 0, 3, 'ZQ-6400'),
  (28, 3, 0, 3, 'ZQ-6400-AP'),
  (29, 4, 0, 5, 'ZQ-5190-AP'),
  (30, 5, 0, 6, 'ZQ-6400-KR'),
  (31, 6, 0, 7, 'ZQ-5190-KR');

-- Feature 1: dialer (Min 1 = the model has one, Max 0 = it has none);
-- feature 2: display adders of two frames (Min = how many the model needs).
-- The two ZQ-6400-AP models of brand 1 differ by the dialer only.
INSERT INTO [SYSModelFeatures] ([Model], [Feature], [Min], [Max]) VALUES
  (12, 1, 0, 0),
  (12, 2, 0, 4),
  (13, 1, 1, 1),
  (13, 2, 0, 4),
  (14, 1, 0, 1),
  (21, 1, 0, 1),
  (21, 2, 0, 1),
  (22, 1, 0, 1),
  (22, 2, 0, 1),
  (23, 1, 0, 1),
  (23, 2, 0, 1),
  (24, 1, 0, 1),
  (24, 2, 0, 1),
  (30, 1, 0, 1),
  (30, 2, 0, 1),
  (31, 1, 0, 1),
  (31, 2, 0, 1);

-- Template jobs of the Create Job dialog: Agency is the device parameter set
-- ([SYSDevParams], 0 ULI, 1 ULC), Language 0 English.
INSERT INTO [SYSTemplates] ([JobID], [Language], [Model], [Agency], [Description]) VALUES
  (1, 0, 21, 0, 'ZQ-6400-KR, two KR loops, one LCD and one LED annunciator'),
  (2, 0, 22, 0, 'ZQ-5190-KR, one KR loop, one LCD annunciator'),
  (3, 0, 21, 1, 'ZQ-6400-KR, ULC listing, KR and CP loops'),
  (4, 0, 22, 1, 'ZQ-5190-KR, ULC listing');

-- What each product offers.
INSERT INTO [SYSProdCPUTypes] ([ProductType], [CPUType]) VALUES
  (0, 0), (0, 1), (0, 2),
  (1, 2), (1, 5), (1, 6), (1, 9), (1, 17), (1, 18),
  (2, 3), (2, 7), (2, 16), (2, 19), (2, 20),
  (3, 3), (3, 7), (3, 16), (3, 19), (3, 20),
  (4, 3), (4, 7), (4, 16), (4, 19), (4, 20),
  (5, 4), (5, 8), (5, 16), (5, 19), (5, 20),
  (6, 4), (6, 9), (6, 16), (6, 19), (6, 20);

INSERT INTO [SYSProdIOAdderTypes] ([ProductType], [AdderType]) VALUES
  (0, 0), (0, 1), (0, 2), (0, 3),
  (1, 0), (1, 1), (1, 2), (1, 3),
  (2, 0), (2, 1), (2, 2), (2, 3),
  (3, 0), (3, 1), (3, 2), (3, 3),
  (4, 0), (4, 1), (4, 2), (4, 3),
  (5, 0), (5, 1), (5, 2), (5, 3),
  (6, 0), (6, 1), (6, 2), (6, 3);
