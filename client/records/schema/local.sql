-- The local database of the agency workstation: every table the client reads or writes.
-- Synchronisation maps the server's fields to columns by position, so the column order is part of
-- the layout: each table starts with its key column(s) and ends with TimeStamp. Child tables are
-- named after their main table (MotorCNote + Vehicle = MotorCNoteVehicle) and start with its key.
-- Text columns compare without regard to case (the database layer makes them so).
-- Shared by the installation and by the insurer-server stand-in's fixture data.

CREATE TABLE [User] (
  UserId NVARCHAR(20) NOT NULL PRIMARY KEY,
  [Date] DATETIME,
  Name NVARCHAR(100),
  UserType NVARCHAR(10),
  AgentCode NVARCHAR(20),
  PasswordDate DATETIME,
  AccessType NVARCHAR(10),
  Online BIT,
  PublicKey IMAGE,
  ReadOnly BIT,
  TransactionPassword BIT,
  CNPaymentInfo BIT,
  LastSynchDate DATETIME,
  TimeStamp DATETIME
);

CREATE TABLE SynchClientTable (
  TableName NVARCHAR(50) NOT NULL PRIMARY KEY,
  KeyCount NVARCHAR(5),
  TimeStamp DATETIME
);

CREATE TABLE SynchClientTransaction (
  UserId NVARCHAR(20) NOT NULL,
  TableName NVARCHAR(50) NOT NULL,
  LastSynchDate DATETIME,
  TimeStamp DATETIME,
  PRIMARY KEY (UserId, TableName)
);

CREATE TABLE Agent (
  AgentCode NVARCHAR(20) NOT NULL PRIMARY KEY,
  Name NVARCHAR(100),
  AgentType NVARCHAR(5),
  BranchCode NVARCHAR(10),
  Address1 NVARCHAR(60),
  Address2 NVARCHAR(60),
  Address3 NVARCHAR(60),
  Postcode NVARCHAR(10),
  StateCode NVARCHAR(10),
  Phone NVARCHAR(20),
  Email NVARCHAR(60),
  Status NVARCHAR(5),
  TimeStamp DATETIME
);

CREATE TABLE CoverNote (
  CoverNoteNumber NVARCHAR(20) NOT NULL PRIMARY KEY,
  AgentCode NVARCHAR(20),
  ClassCode NVARCHAR(10),
  CoverType NVARCHAR(5),
  TransactionType NVARCHAR(5),
  InsuredName NVARCHAR(100),
  ICNumber NVARCHAR(20),
  VehicleNumber NVARCHAR(20),
  IssueDate DATETIME,
  EffectiveDate DATETIME,
  ExpiryDate DATETIME,
  SumInsured MONEY,
  GrossPremium MONEY,
  Status NVARCHAR(5),
  TimeStamp DATETIME
);

CREATE TABLE MotorMasterPolicy (
  PolicyNumber NVARCHAR(30) NOT NULL PRIMARY KEY,
  CoverNoteNumber NVARCHAR(20),
  AgentCode NVARCHAR(20),
  ClassCode NVARCHAR(10),
  MotorCoverCode NVARCHAR(10),
  InsuredName NVARCHAR(100),
  ICNumber NVARCHAR(20),
  EffectiveDate DATETIME,
  ExpiryDate DATETIME,
  SumInsured MONEY,
  GrossPremium MONEY,
  NCDPercentage FLOAT,
  Status NVARCHAR(5),
  TimeStamp DATETIME
);

CREATE TABLE MotorMasterPolicyVehicle (
  PolicyNumber NVARCHAR(30) NOT NULL,
  VehicleNumber NVARCHAR(20) NOT NULL,
  VehicleMakeCode NVARCHAR(10),
  ModelCode NVARCHAR(10),
  VehicleBodyCode NVARCHAR(10),
  YearMade INT,
  Capacity MONEY,
  VehicleUOMCode NVARCHAR(10),
  SeatCapacity INT,
  ChassisNumber NVARCHAR(30),
  EngineNumber NVARCHAR(30),
  TimeStamp DATETIME,
  PRIMARY KEY (PolicyNumber, VehicleNumber)
);

CREATE TABLE MotorMasterPolicyExtendedCover (
  PolicyNumber NVARCHAR(30) NOT NULL,
  ExtendedCoverCode NVARCHAR(10),
  SumInsured MONEY,
  Premium MONEY,
  TimeStamp DATETIME
);

CREATE TABLE MotorMasterPolicyDriver (
  PolicyNumber NVARCHAR(30) NOT NULL,
  DriverName NVARCHAR(100),
  ICNumber NVARCHAR(20),
  DateOfBirth DATETIME,
  LicenseDate DATETIME,
  Relationship NVARCHAR(20),
  TimeStamp DATETIME
);

CREATE TABLE MotorRenewal (
  PolicyNumber NVARCHAR(30) NOT NULL PRIMARY KEY,
  CoverNoteNumber NVARCHAR(20),
  AgentCode NVARCHAR(20),
  ClassCode NVARCHAR(10),
  MotorCoverCode NVARCHAR(10),
  InsuredName NVARCHAR(100),
  ICNumber NVARCHAR(20),
  EffectiveDate DATETIME,
  ExpiryDate DATETIME,
  SumInsured MONEY,
  GrossPremium MONEY,
  NCDPercentage FLOAT,
  Status NVARCHAR(5),
  TimeStamp DATETIME
);

CREATE TABLE MotorRenewalVehicle (
  PolicyNumber NVARCHAR(30) NOT NULL,
  VehicleNumber NVARCHAR(20) NOT NULL,
  VehicleMakeCode NVARCHAR(10),
  ModelCode NVARCHAR(10),
  VehicleBodyCode NVARCHAR(10),
  YearMade INT,
  Capacity MONEY,
  VehicleUOMCode NVARCHAR(10),
  SeatCapacity INT,
  ChassisNumber NVARCHAR(30),
  EngineNumber NVARCHAR(30),
  TimeStamp DATETIME,
  PRIMARY KEY (PolicyNumber, VehicleNumber)
);

CREATE TABLE MotorRenewalExtendedCover (
  PolicyNumber NVARCHAR(30) NOT NULL,
  ExtendedCoverCode NVARCHAR(10),
  SumInsured MONEY,
  Premium MONEY,
  TimeStamp DATETIME
);

CREATE TABLE MotorRenewalDriver (
  PolicyNumber NVARCHAR(30) NOT NULL,
  DriverName NVARCHAR(100),
  ICNumber NVARCHAR(20),
  DateOfBirth DATETIME,
  LicenseDate DATETIME,
  Relationship NVARCHAR(20),
  TimeStamp DATETIME
);

CREATE TABLE MotorCNote (
  CoverNoteNumber NVARCHAR(20) NOT NULL PRIMARY KEY,
  AgentCode NVARCHAR(20),
  ClassCode NVARCHAR(10),
  MotorCoverCode NVARCHAR(10),
  CoverType NVARCHAR(5),
  TransactionType NVARCHAR(5),
  InsuredName NVARCHAR(100),
  ICNumber NVARCHAR(20),
  IssueDate DATETIME,
  EffectiveDate DATETIME,
  ExpiryDate DATETIME,
  SumInsured MONEY,
  GrossPremium MONEY,
  Status NVARCHAR(5),
  Uploaded BIT,
  TimeStamp DATETIME
);

CREATE TABLE MotorCNoteVehicle (
  CoverNoteNumber NVARCHAR(20) NOT NULL,
  VehicleNumber NVARCHAR(20) NOT NULL,
  VehicleMakeCode NVARCHAR(10),
  ModelCode NVARCHAR(10),
  VehicleBodyCode NVARCHAR(10),
  YearMade INT,
  Capacity MONEY,
  VehicleUOMCode NVARCHAR(10),
  SeatCapacity INT,
  ChassisNumber NVARCHAR(30),
  EngineNumber NVARCHAR(30),
  TimeStamp DATETIME,
  PRIMARY KEY (CoverNoteNumber, VehicleNumber)
);

CREATE TABLE MotorCNoteExtendedCover (
  CoverNoteNumber NVARCHAR(20) NOT NULL,
  ExtendedCoverCode NVARCHAR(10),
  SumInsured MONEY,
  Premium MONEY,
  TimeStamp DATETIME
);

CREATE TABLE MotorCNoteDriver (
  CoverNoteNumber NVARCHAR(20) NOT NULL,
  DriverName NVARCHAR(100),
  ICNumber NVARCHAR(20),
  DateOfBirth DATETIME,
  LicenseDate DATETIME,
  Relationship NVARCHAR(20),
  TimeStamp DATETIME
);

CREATE TABLE ClaimSummary (
  ClaimKey NVARCHAR(30) NOT NULL PRIMARY KEY,
  ClaimNumber NVARCHAR(30),
  PolicyNumber NVARCHAR(30),
  VehicleNumber NVARCHAR(20),
  AccidentDate DATETIME,
  ClaimType NVARCHAR(10),
  Status NVARCHAR(5),
  ReserveAmount MONEY,
  PaidAmount MONEY,
  TimeStamp DATETIME
);

CREATE TABLE ClaimSummaryCase (
  ClaimKey NVARCHAR(30) NOT NULL,
  CaseNumber NVARCHAR(30),
  Description NVARCHAR(100),
  Status NVARCHAR(5),
  TimeStamp DATETIME
);

CREATE TABLE ClaimSummarySP (
  ClaimKey NVARCHAR(30) NOT NULL,
  SPCode NVARCHAR(20),
  SPName NVARCHAR(100),
  Amount MONEY,
  TimeStamp DATETIME
);

CREATE TABLE ClaimSummaryPayment (
  ClaimKey NVARCHAR(30) NOT NULL,
  PaymentNumber NVARCHAR(30),
  PaymentDate DATETIME,
  Amount MONEY,
  PayeeName NVARCHAR(100),
  TimeStamp DATETIME
);

CREATE TABLE SystemClientTable (
  SystemClientTableCode NVARCHAR(50) NOT NULL PRIMARY KEY,
  TimeStamp DATETIME
);

CREATE TABLE SystemParameter (
  SystemParameterCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Description NVARCHAR(100),
  Value NVARCHAR(255),
  TimeStamp DATETIME
);

CREATE TABLE Designation (
  DesignationCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Description NVARCHAR(100),
  TimeStamp DATETIME
);

CREATE TABLE Mortgagee (
  MortgageeCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Name NVARCHAR(100),
  TimeStamp DATETIME
);

CREATE TABLE VehicleMake (
  VehicleMakeCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Description NVARCHAR(100),
  TimeStamp DATETIME
);

CREATE TABLE VehicleBody (
  VehicleBodyCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Description NVARCHAR(100),
  TimeStamp DATETIME
);

CREATE TABLE VehicleUOM (
  VehicleUOMCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Description NVARCHAR(100),
  TimeStamp DATETIME
);

CREATE TABLE MotorCover (
  MotorCoverCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Description NVARCHAR(100),
  PIAMMotorCover NVARCHAR(10),
  TimeStamp DATETIME
);

CREATE TABLE MotorClass (
  MotorClassCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  PIAMMotorClassCode NVARCHAR(10),
  PIAMMotorUseCode NVARCHAR(10),
  TimeStamp DATETIME
);

CREATE TABLE Class (
  ClassCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Description NVARCHAR(100),
  ClassGroupCode NVARCHAR(10),
  TimeStamp DATETIME
);

CREATE TABLE State (
  StateCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Description NVARCHAR(100),
  TimeStamp DATETIME
);

CREATE TABLE MotorTariffRegion (
  MotorTariffRegionCode NVARCHAR(10) NOT NULL PRIMARY KEY,
  Description NVARCHAR(100),
  TimeStamp DATETIME
);

CREATE TABLE MotorTariffRate (
  MotorClassCode NVARCHAR(10) NOT NULL,
  VehicleUOMCode NVARCHAR(10) NOT NULL,
  Rate MONEY,
  TimeStamp DATETIME,
  PRIMARY KEY (MotorClassCode, VehicleUOMCode)
);

-- Synchronisation replaces the child rows of a key at a time: each child table of rows is indexed
-- by its main table's key.
CREATE INDEX IX_MotorMasterPolicyExtendedCover_Key ON MotorMasterPolicyExtendedCover (PolicyNumber);
CREATE INDEX IX_MotorMasterPolicyDriver_Key ON MotorMasterPolicyDriver (PolicyNumber);
CREATE INDEX IX_MotorRenewalExtendedCover_Key ON MotorRenewalExtendedCover (PolicyNumber);
CREATE INDEX IX_MotorRenewalDriver_Key ON MotorRenewalDriver (PolicyNumber);
CREATE INDEX IX_MotorCNoteExtendedCover_Key ON MotorCNoteExtendedCover (CoverNoteNumber);
CREATE INDEX IX_MotorCNoteDriver_Key ON MotorCNoteDriver (CoverNoteNumber);
CREATE INDEX IX_ClaimSummaryCase_Key ON ClaimSummaryCase (ClaimKey);
CREATE INDEX IX_ClaimSummarySP_Key ON ClaimSummarySP (ClaimKey);
CREATE INDEX IX_ClaimSummaryPayment_Key ON ClaimSummaryPayment (ClaimKey);

-- The reference tables synchronisation may write, with the number of leading key columns.
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('User', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('Agent', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('SystemParameter', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('Designation', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('Mortgagee', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('VehicleMake', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('VehicleBody', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('VehicleUOM', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('MotorCover', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('MotorClass', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('Class', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('State', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('MotorTariffRegion', '1');
INSERT INTO SynchClientTable (TableName, KeyCount) VALUES ('MotorTariffRate', '2');
