/*
 * Verifies a user against the local [User] table and formats the result as error, ParamSeparator,
 * answer. The password is not compared directly. Id and password become key material, and the
 * public key derived from it must equal the PublicKey column of the user's row.
 * InstallLocalLoginAnswer registers this function as the handler for the VerifyUser AppID.
 */
#include "peers/localserver/login_answer.h"

#include "client/envelope/secure_envelope.h"
#include "client/records/dbrecord.h"
#include "client/text/delimited.h"
#include "peers/localserver/local_server_standin.h"
#include "platform/automation/codepage.h"

namespace pelmar::peers {

namespace {

constexpr std::u16string_view kVerifyUser = u"CavrelLoginServer.ServerLogin.VerifyUser";

std::u16string Reply(std::u16string_view error, std::u16string_view answer) {
  std::u16string reply(error);
  reply += client::ParamSeparator;
  reply += answer;
  return reply;
}

}  // namespace

std::u16string AnswerLocalVerifyUser(const std::u16string& input) {
  const std::u16string userId = client::GetField(input, client::ParamSeparator, 0);
  const std::u16string password = client::GetField(input, client::ParamSeparator, 1);
  try {
    client::DBConnections connections;
    // The user id is passed as a bound parameter rather than written into the statement text.
    client::CDBRecord user(&connections, client::kEditionDatabase, u"SELECT * FROM [User] WHERE UserId = ?",
                           {Variant(userId)});
    if (user.m_pRecordset->Eof()) return Reply(u"1", u"User not verified");

    // The key material is the ANSI id, the ANSI password and one NUL, the same layout the tests
    // seal with. AGENT01 and secret give 14 bytes.
    std::string text = ToAnsi(userId) + ToAnsi(password);
    text.push_back('\0');
    client::PrivateKey privateKey{};
    client::PublicKey publicKey{};
    client::CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                                            privateKey, publicKey);
    Variant stored = user.m_pRecordset->GetFields().Item(u"PublicKey").Value();
    // A PublicKey that is missing or not binary counts as a mismatch.
    if (!stored.IsByteArray() || stored.Bytes() != ByteArray(publicKey.begin(), publicKey.end())) {
      return Reply(u"1", u"User not verified");
    }
    std::u16string answer = JoinText({user.Get("UserId"), user.Get("Name"), user.Get("AgentCode"),
                                      user.Get("UserType"), user.Get("ReadOnly"), user.Get("TransactionPassword"),
                                      user.Get("CNPaymentInfo")},
                                     client::ItemSeparator);
    return Reply(u"0", answer);
  } catch (...) {
    return Reply(u"99", u"Local database failure");
  }
}

void InstallLocalLoginAnswer() {
  SetLocalHandler(std::u16string(kVerifyUser),
                  [](const std::u16string&, const std::u16string& input) { return AnswerLocalVerifyUser(input); });
}

}  // namespace pelmar::peers
