/* Stub: the declarations are in scucfg.h. */
