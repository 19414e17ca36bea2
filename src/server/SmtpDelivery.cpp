/*
 * Hands one message to a mail relay in a single blocking libcurl transfer. While it runs, libcurl
 * pulls the text through readChunk and asks stillWanted whether to go on, so the handover can end
 * it midway. Every transfer has its own curl handle and upload state on the stack; only the
 * settings are shared, and deliver does not change them.
 */
#include "server/SmtpDelivery.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace server {

namespace {

// Points at the caller's message without copying it, so the message must outlive the transfer.
struct Upload {
  const std::string* data;
  size_t sent = 0;
};

// Copies what fits and moves `sent` on. Once all is sent, n is 0, which tells libcurl that the
// upload has ended.
size_t readChunk(char* buffer, size_t size, size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  size_t n = std::min(size * count, upload->data->size() - upload->sent);
  std::memcpy(buffer, upload->data->data() + upload->sent, n);
  upload->sent += n;
  return n;
}

// Aborts the transfer once the reader has gone or the deadline has passed: a message whose end
// the relay has not received is not delivered.
int stillWanted(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const MailHandover*>(user)->wanted() ? 0 : 1;
}

}  // namespace

SmtpDelivery::SmtpDelivery(Settings settings) : _settings(std::move(settings)) {}

bool SmtpDelivery::deliver(const std::string& fromAddress, const std::string& to,
                           const std::string& message, const MailHandover& handover,
                           std::string* error) {
  const long left = long(handover.left().count());
  // A limit of 0 does not mean "at once" to libcurl but its default or no limit, so a spent
  // deadline must stop here.
  if (!handover.wanted() || left <= 0) {
    if (error) *error = "given up before the relay: the reader no longer waits";
    return false;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    if (error) *error = "cannot start libcurl";
    return false;
  }
  Upload upload{&message};
  // libcurl keeps only the pointer to this list, so it is freed after the transfer.
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
  const std::string from = "<" + fromAddress + ">";
  char curlError[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, _settings.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
  // Keeps libcurl from using signals for its timeouts, which does not suit a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   std::min(_settings.connectTimeoutSeconds * 1000, left));
  // The shorter limit wins: with 30 seconds set and 12000 ms left, the transfer gets 12000 ms.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::min(_settings.timeoutSeconds * 1000, left));
  // libcurl calls the progress function only when this is switched off.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stillWanted);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &handover);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
  if (!_settings.user.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, _settings.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, _settings.password.c_str());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  } else {
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  }
  CURLcode result = curl_easy_perform(curl);
  // The buffer stays empty when libcurl has no detail to give; the general text for the code is
  // used then.
  if (result != CURLE_OK && error) *error = curlError[0] ? curlError : curl_easy_strerror(result);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  return result == CURLE_OK;
}

}  // namespace server
