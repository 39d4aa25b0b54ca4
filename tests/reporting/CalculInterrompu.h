#pragma once
// What the tests of a screen's computation use: another workstation's write
// that does not wait (refused while a read holds the file), and a stop made
// on the window's thread while the computation is inside one of its reads.

#include "core/RequeteUtilisateur.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <sqlite3.h>

// One row written into TemoinEcriture by a connection of its own that waits
// for no lock.
inline bool EcrireSansAttendre(const QString& fichier) {
  sqlite3* db = nullptr;
  const bool ecrit = sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                     sqlite3_busy_timeout(db, 0) == SQLITE_OK &&
                     sqlite3_exec(db, "INSERT INTO TemoinEcriture VALUES (1)", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ecrit;
}

// For its life: at the first progress call of a computation, aFaire runs on
// the window's thread while the computation waits inside its read, which
// goes on only once aFaire has returned.
class ArretPendantLeCalcul {
 public:
  explicit ArretPendantLeCalcul(std::function<void()> aFaire) : m_etat(std::make_shared<Etat>()) {
    m_etat->aFaire = std::move(aFaire);
    RequeteUtilisateur::DefinirTemoinTravail([etat = m_etat] {
      if (etat->declenche.exchange(true)) return;
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [etat] {
            etat->aFaire();
            etat->fait.store(true);
          },
          Qt::QueuedConnection);
      // A minute at most: a window's thread that never came back fails the
      // test rather than hanging it.
      for (int i = 0; i < 60000 && !etat->fait.load(); ++i) QThread::msleep(1);
    });
  }
  ~ArretPendantLeCalcul() { RequeteUtilisateur::DefinirTemoinTravail(nullptr); }
  ArretPendantLeCalcul(const ArretPendantLeCalcul&) = delete;
  ArretPendantLeCalcul& operator=(const ArretPendantLeCalcul&) = delete;

  bool Fait() const { return m_etat->fait.load(); }

 private:
  struct Etat {
    std::function<void()> aFaire;
    std::atomic<bool> declenche{false};
    std::atomic<bool> fait{false};
  };
  std::shared_ptr<Etat> m_etat;
};

// For its life: every progress call of a computation takes this long, and
// the read-lock budget is one millisecond.
class CalculAuDelaDuBudget {
 public:
  CalculAuDelaDuBudget() {
    RequeteUtilisateur::DefinirBudgetLecture(1);
    RequeteUtilisateur::DefinirTemoinTravail([] { QThread::msleep(5); });
  }
  ~CalculAuDelaDuBudget() {
    RequeteUtilisateur::DefinirTemoinTravail(nullptr);
    RequeteUtilisateur::DefinirBudgetLecture(RequeteUtilisateur::kBudgetLectureMs);
  }
  CalculAuDelaDuBudget(const CalculAuDelaDuBudget&) = delete;
  CalculAuDelaDuBudget& operator=(const CalculAuDelaDuBudget&) = delete;
};
