/* Stub declarations of the firmware's configuration headers, for the test
   that compiles the C-source files of the job data. The entry types follow
   the structures' table layouts; the bounds are generous, since only the
   syntax and the initializer shapes are checked. */
#ifndef ZQ_STUB_SCUCFG_H
#define ZQ_STUB_SCUCFG_H

/* Supplies the basic types, table bounds and entry structures that the other stub headers include
   and build on. CFGDFLT becomes a plain const, so a definition marked with it is a constant
   object. */
#define CFGDFLT const

typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned short UInt16;
/* Eight bytes wide on 64-bit Linux, so structures with LWORD members have no fixed size across
   platforms; they suit checks of syntax and initializers, not of binary layout. */
typedef unsigned long LWORD;
typedef unsigned char CPU_TYPE;
typedef unsigned char TIMER_NO;
typedef unsigned char ACCESS_LEVEL;
typedef unsigned char ALU_AGENCY_INFO;
typedef unsigned char LCU_ADDR;
typedef unsigned short CKT_NO;
typedef unsigned char SCU_PROCESS_INFO_ENTRY;
typedef unsigned char IO_ADDER;

/* Macros rather than const variables, since C needs constant expressions to size static arrays. An
   initializer may list fewer entries than the bound, and the rest become zero; more entries than
   the bound break the language rules, so a bound must not fall below the longest table. */
#define MAX_CPUS 64
#define MAX_LOOPS 32
#define MAX_IPT_CKTS 2048
#define MAX_OPT_CKTS 2048
#define FCU_MAX_OPT_ZN 512
#define MAX_STAT 256
#define MAX_CIRCUIT_TYPES 64
#define MAX_GRP_BYP_CKTS 2048
#define MAX_GRP_BYPASS 512
#define MAX_AL 64
#define MAX_AL_ZQ640 64
#define MAX_ACCESS_LEVEL 4
#define MAX_HWU_PORT 8
#define LCU_MAX_LOOPS 32
#define LCU_MAX_INCREMENTS 40
#define LCU_MAX_AP_DEVPARAM 256
#define LCU_MAX_DEVICES_AP 1024
#define LCU_MAX_DEVICES 1024
#define IOU_MAX_CKTS 256
#define IOU_MAX_ADDERS 64
#define MAX_CONFIG_TIMERS 64
#define MAX_INTVL_RANGES 64
#define MAX_INTERVALS 64
#define MAX_SENSOR_TYPE 16
#define RAZODOZUDEZI_TYPE_BDM 1

typedef struct { BYTE LoopType; BYTE CPUNo; BYTE LoopIndex; BYTE TypeValue; } SCU_LOOP_INFO_ENTRY;
typedef struct { BYTE Type; WORD Value; } TMU_TIMER_INFO_ENTRY;
/* Signed, so negative values fit. When the inner braces are left out, the first nine values fill
   Start and the next nine fill End. */
typedef struct { short Start[9]; short End[9]; } TMU_INTVL_RANGES_ENTRY;
typedef struct { BYTE Timer; BYTE Range; BYTE Enable; } TMU_INTVL_DEFS_ENTRY;
typedef struct { WORD First; WORD Count; } SCU_PARTITION_ENTRY;
typedef struct { WORD Ion1551, Ion1251, Photo, Redaverar, Laser; } LCU_ALARM_INCREMENT_ENTRY;
typedef struct { WORD Ion, IonIdx, Pho, PhoIdx, PhoH, PhoHIdx, Accl, AcclIdx; } LCU_ALARM_INCREMENT_ENTRY_AP;
typedef struct { LWORD AlarmPrio, TblPrio, SupvPrio, AuxBypass, Panel, Mode, Chksum, Enable; }
    DCU_PANEL_OPER_PARAM_ENTRY;
/* In C a string of exactly eight characters still fits ID, without its terminating zero; a longer
   one does not. */
typedef struct { char ID[8]; char Tel[24]; char Format[8]; } DCU_ACCNT_PARAM;
typedef struct { BYTE ACPwrDelay, MobileDay, TestHour, TestMin; } DCU_RTC_OPER_PARAM;
typedef struct { LWORD Line1Dial, Line2Dial, Line1Dialtone, Line2Dialtone; BYTE MaxRetry; }
    DCU_TELCO_SETTING_PARAM;
typedef struct { WORD Type; WORD Ckt; } SCU_DEV_INFO_ENTRY;
typedef struct { BYTE Type, Mode, Threshold, Param; } LCU_AP_DEVPARAM_ENTRY;
typedef struct {
  /* Initializers without designators fill members in order, so moving, adding or dropping one
     shifts the values after it. JobName takes 40 characters and the terminating zero. */
  BYTE CPUNo; BYTE Type; WORD VersionNo; BYTE SystemType; LWORD TimeStamp; char JobName[41];
  BYTE Reserved1; LWORD Reserved2; BYTE JobGUID[16]; BYTE VersGUID[16]; LWORD ProgramVersion;
  LWORD TimeStamp2; LWORD IncVersion; LWORD Reserved3; LWORD CheckSum;
} SCU_CPU_CONFIG_INFO_ENTRY;
typedef struct { WORD First; WORD Last; } SCU_GRP_BYP_LOOKUP_ENTRY;
/* Same members as PASSCODE, yet a type of its own: C does not let one be assigned to the other. */
typedef struct { BYTE Length; BYTE Digits[10]; } PASSCODE_640;
typedef struct { BYTE Length; BYTE Digits[10]; } PASSCODE;
typedef struct { WORD Type; BYTE Baud; BYTE Parity; LWORD Settings; BYTE Flow; BYTE Spare; } HWU_PORT_INFO_ENTRY;
typedef struct { BYTE Type; WORD Ckt; WORD Index; BYTE Flags; WORD Param; } IOU_DEVINFO_ENTRY;
typedef struct { WORD CktNo; BYTE DaySens; BYTE NightSens; } LCU_DEVINFO_ENTRY_CP;
/* Day and Night are signed here but WORD in the KR entry, where a negative value would wrap: -1
   becomes 65535. */
typedef struct { WORD CktNo; short Day; short Night; BYTE ClassA; WORD PrimDevAddr; } LCU_DEVINFO_ENTRY_AP;
typedef struct { WORD CktNo; WORD One; WORD Zero; WORD Day; WORD Night; BYTE ClassA; WORD Last; } LCU_DEVINFO_ENTRY_KR;
typedef struct { WORD CktNo; BYTE DaySens; BYTE NightSens; } HLU_DEVINFO_ENTRY;
typedef struct { WORD CktNo; BYTE DaySens; BYTE NightSens; BYTE Option; } ALU_DEVINFO_ENTRY;
typedef struct { BYTE Level[4]; } HLU_MAINT_FAULT_LEVEL;

#endif
