/*
 * Sets the system clock through timedate1 in two asynchronous D-Bus calls. The first reads
 * NTPSynchronized; only when that is not true does the reply handler send SetTime. Each handler
 * runs in the event loop, and `done` gets one Answer at the end of whichever path is taken.
 */
#include "platform/forms/services/system/timedated.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QString>
#include <chrono>
#include <memory>
#include <utility>

namespace forms {
namespace {

const QString kService = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");
// polkit may ask for a password: the answer waits as long as the user does.
constexpr int kSetTimeoutMs = 5 * 60 * 1000;
constexpr int kAskTimeoutMs = 5000;

std::string ErrorText(const QDBusError& error) {
  return (error.name() + QStringLiteral(": ") + error.message()).toStdString();
}

// Runs `then` with the finished call's reply in the event loop.
void WhenAnswered(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> then) {
  // The watcher has no parent and lives until its signal fires; deleteLater is used because it is
  // still emitting that signal.
  auto* watcher = new QDBusPendingCallWatcher(call);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [then = std::move(then)](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    then(w->reply());
  });
}

}  // namespace

void TimedatedService::SetTime(std::int64_t usecUtc, std::function<void(const Answer&)> done) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    // Here `done` runs before SetTime returns; the other outcomes arrive later from the event
    // loop.
    done({Outcome::Unreachable, ErrorText(bus.lastError())});
    return;
  }
  // A steady clock, so a jump of the system time during the question does not distort the wait.
  const auto asked = std::chrono::steady_clock::now();
  QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  ask << kService << QStringLiteral("NTPSynchronized");
  // Shared because the second handler needs the callback after the first one has been destroyed.
  auto finish = std::make_shared<std::function<void(const Answer&)>>(std::move(done));
  WhenAnswered(bus.asyncCall(ask, kAskTimeoutMs), [bus, usecUtc, asked, finish](const QDBusMessage& reply) mutable {
    if (reply.type() == QDBusMessage::ErrorMessage) {
      (*finish)({Outcome::Unreachable, ErrorText(QDBusError(reply))});
      return;
    }
    // A reply without arguments gives an invalid variant, which reads as false and goes on to
    // setting the time.
    const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
    if (value.toBool()) {
      (*finish)({Outcome::NtpSynchronized, {}});
      return;
    }
    // The time the question took counts: the instant was the receiver's then.
    const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - asked);
    // The interface has the same name as the service, hence kService twice.
    QDBusMessage set = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("SetTime"));
    // With usecUtc 1000000 and a wait of 250 ms, 1250000 is sent.
    set << static_cast<qlonglong>(usecUtc + waited.count()) << false << true;  // absolute, interactive
    set.setInteractiveAuthorizationAllowed(true);
    WhenAnswered(bus.asyncCall(set, kSetTimeoutMs), [finish](const QDBusMessage& answer) {
      if (answer.type() == QDBusMessage::ErrorMessage) {
        (*finish)({Outcome::Refused, ErrorText(QDBusError(answer))});
        return;
      }
      (*finish)({Outcome::Set, {}});
    });
  });
}

}  // namespace forms
