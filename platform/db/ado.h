#pragma once
// Numbers of the ADO object model that callers pass and read: cursor and lock types, states,
// edit modes, execute options, field types and attributes, and the error codes ADO raises.
#include <cstdint>

#include "platform/automation/error.h"

namespace pelmar::db {

// CursorTypeEnum
constexpr int adOpenUnspecified = -1;
constexpr int adOpenForwardOnly = 0;
constexpr int adOpenKeyset = 1;
constexpr int adOpenDynamic = 2;
constexpr int adOpenStatic = 3;

// LockTypeEnum
constexpr int adLockUnspecified = -1;
constexpr int adLockReadOnly = 1;
constexpr int adLockPessimistic = 2;
constexpr int adLockOptimistic = 3;
constexpr int adLockBatchOptimistic = 4;

// CommandTypeEnum and ExecuteOptionEnum
constexpr int adCmdUnspecified = -1;
constexpr int adCmdText = 1;
constexpr int adExecuteNoRecords = 0x80;

// ObjectStateEnum
constexpr int adStateClosed = 0;
constexpr int adStateOpen = 1;

// EditModeEnum
constexpr int adEditNone = 0;
constexpr int adEditInProgress = 1;
constexpr int adEditAdd = 2;

// FieldAttributeEnum
constexpr std::int32_t adFldUpdatable = 0x4;
constexpr std::int32_t adFldFixed = 0x10;
constexpr std::int32_t adFldIsNullable = 0x20;
constexpr std::int32_t adFldMayBeNull = 0x40;

// DataTypeEnum (the types the local database uses)
constexpr int adSmallInt = 2;
constexpr int adInteger = 3;
constexpr int adSingle = 4;
constexpr int adDouble = 5;
constexpr int adCurrency = 6;
constexpr int adBoolean = 11;
constexpr int adUnsignedTinyInt = 17;
constexpr int adBigInt = 20;
constexpr int adBinary = 128;
constexpr int adChar = 129;
constexpr int adWChar = 130;
constexpr int adNumeric = 131;
constexpr int adDBTimeStamp = 135;
constexpr int adVarChar = 200;
constexpr int adLongVarChar = 201;
constexpr int adVarWChar = 202;
constexpr int adLongVarWChar = 203;
constexpr int adVarBinary = 204;
constexpr int adLongVarBinary = 205;

// Errors raised by the ADO objects themselves.
constexpr HRESULT adErrItemNotFound = Hr(0x800A0CC1);
constexpr HRESULT adErrNoCurrentRecord = Hr(0x800A0BCD);
constexpr HRESULT adErrObjectClosed = Hr(0x800A0E78);
constexpr HRESULT adErrObjectOpen = Hr(0x800A0E79);
constexpr HRESULT adErrProviderNotFound = Hr(0x800A0E7A);
constexpr HRESULT adErrFeatureNotAvailable = Hr(0x800A0CB3);
constexpr HRESULT adErrInvalidConnection = Hr(0x800A0E7D);
// Errors passed on from the provider.
constexpr HRESULT DB_E_ERRORSINCOMMAND = Hr(0x80040E14);
constexpr HRESULT DB_E_MULTIPLESTEP = Hr(0x80040E21);
constexpr HRESULT DB_E_INTEGRITYVIOLATION = Hr(0x80040E2F);
constexpr HRESULT DB_E_TIMEOUT = Hr(0x80040E31);
constexpr HRESULT DB_E_NOTABLE = Hr(0x80040E37);

// Type code of a declared column type ("BIT" 11, "DATETIME" 135, "NVARCHAR(20)" 202, ...);
// 0 when the text names no known type.
int AdoTypeOfDeclared(const char* declaredType);

}  // namespace pelmar::db
