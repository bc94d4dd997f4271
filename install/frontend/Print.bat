@echo off
rem Stand-in printer of the front end: the raw print file named by the first argument goes to
rem the spool folder of the machine, where it can be looked at. The final backslash names a folder:
rem when it is missing nothing is copied and the error level tells the caller.
copy /b %1 "C:\Spool\"
