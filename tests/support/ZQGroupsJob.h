// Jobs holding hazard zones, custom messages, manual-control groups and
// proving groups, for the tests of those parts in a test's copy of the
// sample database.
//
// The sample jobs are all of the ZQ-6400-KR family (product types 5 and 6),
// whose views show none of these parts but the proving of a version with a
// switch frame. ZQAddGroupsJob adds job ZQGroupsJobOf(n), version 1: sample
// job n's version 1 (n is 1 or 2), every row of it, as a ZQ-6400-AP
// (product type 3: hazard zones are part of it, and its displays take the
// same adders as the samples'), holding besides the parts sample job n held
// when its product was not yet told apart. The messages stay on CPU 1, as
// the sample had them: the job tree makes a messages node only for an SD
// annunciator (CPU type 1, a ZQ-7000 part), so a test opens the messages
// list of CPU 1 itself.
//
//
// from job 1 (job 11):
//   - hazard zone 0 "Server Room Release" (cross-zoned, abort type 1) with the
//     inputs 10 and 12 and the output 15;
//   - manual-control groups 0 (type 1, inputs 2 and 3 in state 0), 1 (type 3,
//     output 4 on in state 1) and 2 (type 0, output 15 in states 1 and 2),
//     group 0 with its display texts on the main display (CPU 8);
//   - the display text of the sample's proving group 0 on the main display;
//   - custom messages 0 and 1 of CPU 1, message 0 shown by the inputs 0 and 1,
//     message 1 by the output 4;
// from job 2 (job 12):
//   - hazard zone 0 "Lab Suppression" with the input 5 and the output 4;
//   - manual-control group 0 (type 2: output 4 on in state 1, input 3 in
//     state 2) with its display texts;
//   - proving group 0 (output 4, input 4, LED group 4) with its display text;
//   - custom messages 0 and 1 of CPU 1, message 0 shown by the input 5,
//     message 1 by the output 4.
// The numbers of circuits, groups and LEDs are those of the sample job; the
// version has not been sent (Status 0, no GUID of its own).
#pragma once

#include <string>

class CZQSqliteDb;

constexpr int kZQGroupsVersion = 1;
constexpr int kZQGroupsProduct = 3;
constexpr int ZQGroupsJobOf(int sampleJob) { return 10 + sampleJob; }
constexpr int kZQGroupsJob = ZQGroupsJobOf(1);

// Adds the job on the connection (foreign keys on) and returns its JobID;
// throws std::runtime_error or std::invalid_argument.
int ZQAddGroupsJob(CZQSqliteDb& db, int sourceJob = 1);
// Adds the job to the database file at the path.
int ZQAddGroupsJob(const std::string& dbPath, int sourceJob = 1);
