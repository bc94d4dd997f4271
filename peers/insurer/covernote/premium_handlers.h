#pragma once
// The insurer server's premium operations over fixture rates. Handlers are found by exact AppID, so
// every spelling the client sends is registered:
//   "Cavrel.Premium.ComputeV10"                 tariff record U+FFFB option -> the 51-item result (a
//                                               quotation's record, "Q" at position 35, also the
//                                               gross premium at item 12)
//   "Cavrel.Premium.ComputeV10Ex"               base U+FFFB record U+FFFB start U+FFFB option ->
//                                               calculated (35 items) U+FFFB charged (25 items)
//   "Cavrel.Premium.Compute"                    rated record U+FFFB option -> the 27-item result;
//                                               the cover note's record has 44 fields, the
//                                               proposal's 32 (no NCD percentage: the NCD of
//                                               its level at 19 on the private-car scale, level
//                                               3 38.33%). The tariff
//                                               record has 63 fields for both.
//   "Cavrel.Premium.ComputeEX", "…ComputeEx"    rated base (52 fields, or the amendment's 51)
//                                               U+FFFB rated record U+FFFB start U+FFFB option ->
//                                               calculated U+FFFB charged (27 items each)
// The status is the class's result code of the fixture (0 for a class it does not name). A tariff
// answer carries its result for codes 0 to 2, a rated answer for 0 and 8; other codes answer "".
// Input with too few fields or parameters answers kBadPremiumInput and "".
//
// Figures (two decimals, no grouping), per class: tariff premium = base + sum insured x rate per
// thousand + the profile's amount (the typed premium when the record sends one); loading = the loading sent, or the
// fixture's loading percentage when "-1"; NCD = (tariff + loading) x NCD per cent; basic = tariff +
// loading - NCD; each extended cover = the typed premium sent ("-1" method) or its sum insured x its
// percentage, at least its minimum premium (the tariff record's; the endorsement and rated records
// send none, so there it is the server's own minimum of the cover's code); gross = basic + covers; service tax = gross x the
// percentage sent; total = gross + service tax + stamp duty. The rated premium multiplies the
// tariff premium by the product of the fixture's ten rate factors. An endorsement's charged record
// holds the difference of the gross premiums of the new and the base record.
//
// The profile's amount (rounded to cents): every factor of the record the user sets on a screen
// adds to it, so that a change of any one changes every premium; none is counted to today's date.
// Numbers count at a weight per unit (capacity 0.05, trailer sum insured 0.002, claims 50, named
// drivers 10, seats 5, trailer and open-cover flags 25, other charges 1, the motorcycle flag 25);
// the year made 2 per year after 2000; texts (class, cover, unit, insured type, hazard, transaction
// type, region, class use, gender, identity, make, model, GST number, town, nationality, vehicle
// number, date of birth, risk location, document number, state) 0.1 x the sum of each character
// times its place, modulo 997; the period 0.1 per day from start to end with every month 31 days (a
// year less a day: 371), and the start's day of the year 0.3 a day (31 days to the month, so that a
// period moved whole moves it); the insured's age 2 (the first named driver's 1) per year of the age at
// 2025 of one of that age at the record's start date (26, what the client sends for an unknown date
// of birth, as it is); the years of driving -2 (the first named driver's -1) per year of driving at
// 2025 of a licence that many years before the server's year, and half a year more, so that a
// licence taken this year is not rated as none (0, no licence date, nothing). Left
// out: the agent, the fixed "0" fields, the date of issue, the vehicle's age, the next NCD date and
// the document's effective date (none set by the user), and what the client takes back from an
// answer and sends again (the total sum insured, the excess, the loading's five components, the
// transfer fee, the premiums of covers the server computed); the extended covers count through
// their own premiums (sum insured x percentage, at least the minimum, or the premium typed), the
// PIAM codes through the class and the NCD year through the NCD percentage. The tariff record's
// factors are at 0, 1, 3, 4, 6 to 13, 19, 22, 23, 33, 35, 36, 38, 39, 41, 46 to 49, 51 and 57 to
// 62; the endorsement record's at 1 to 3, 5 to 8, 10 to 14, 28 to 33, 35 to 37 and 39 to 48; the
// rated record's at 1 to 9, 13 to 18, 30 to 32, 36 and 38 to 42 (the proposal's 32 fields: those
// below 32).
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr int kBadPremiumInput = 17;
inline constexpr std::size_t kProposalRatedFields = 32;

struct PremiumClassRate {
  double basePremium = 0;
  double ratePerThousand = 0;
  double excess = 0;
};

struct PremiumRates {
  std::map<std::u16string, PremiumClassRate> classes;  // unknown classes rate as zero
  std::map<std::u16string, int> resultCodes;           // class -> status of every answer
  double loadingPercentage = 0;                        // the server's loading when "-1" is sent
  double rmtFactors[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The minimum premium of each extended cover by its code, which the endorsement and rated records
  // do not send: a cover rated there costs its sum insured x its percentage, at least this (a fixed-premium
  // cover, percentage 0, costs it).
  std::map<std::u16string, double> coverMinimums;
  std::u16string declinedClass;  // tariff loading amount -9999
  std::u16string warnedClass;    // decline-risk flag and warning text
  std::u16string warningText;
};

// PC: 500 + 20 per thousand, excess 400; MC: 100 + 10 per thousand, no excess; loading 10%; RMT
// factors 1 but the state factor 1.1; the covers' minimum premiums those of the cover-note lookups'
// extended covers (FixtureCoverNoteData: windscreen 50, personal accident 30, ...); classes "RC1" to "RC8" and "RC99" answer those codes; "DX" is
// declined, "WX" warned ("Vehicle is over 15 years").
const PremiumRates& FixturePremiumRates();

HandlerResult ComputeTariff(const PremiumRates& rates, const std::u16string& input);
HandlerResult ComputeTariffEndorsement(const PremiumRates& rates, const std::u16string& input);
HandlerResult ComputeRated(const PremiumRates& rates, const std::u16string& input);
HandlerResult ComputeRatedEndorsement(const PremiumRates& rates, const std::u16string& input);

// What a test or the demo asks of the answers that follow, whatever the class, until changed: a
// status for every tariff answer ("ComputeV10", "ComputeV10Ex") or rated answer ("Compute",
// "ComputeEx"), carrying the figures where that status carries them (tariff 0 to 2, rated 0 and 8);
// the loading amount -9999 that declines the note on every tariff answer; answers cut to their
// first `shortReply` fields (each part of an endorsement's answer; 0: whole). Input of the wrong
// shape still answers kBadPremiumInput.
struct PremiumRequests {
  std::mutex mutex;
  std::optional<int> tariffStatus, ratedStatus;
  bool declined = false;
  std::size_t shortReply = 0;
};

enum class PremiumKind { Tariff, TariffEndorsement, Rated, RatedEndorsement };
// One answer of the kind over the rates as the requests change it.
HandlerResult ComputeOnRequest(const PremiumRates& rates, PremiumRequests& requests, PremiumKind kind,
                               const std::u16string& input);

// Installs the four operations (five spellings); the requests their answers follow.
std::shared_ptr<PremiumRequests> InstallPremiumHandlers(InsurerServer& server,
                                                        const PremiumRates& rates = FixturePremiumRates());

}  // namespace pelmar::peers
