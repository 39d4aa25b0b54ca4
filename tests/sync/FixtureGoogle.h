/*
 * Prepares both ends of a calendar exchange so that they agree: the program's token and clock on
 * one side, those of the PairGoogle member on the other. SetUp resets the Google services before
 * it fills in the token, then clears the state that synchronisation keeps outside the fixture.
 * TearDown drops the time zone and the services again before the base class finishes.
 */
#pragma once
// A workstation signed in to the tests' Google: a live token the server
// accepts, the user's calendar named with the characters that must stay
// inside a path segment, Paris time, the clock fixed.

#include "BaseTest.h"
#include "LecteursEvenements.h"
#include "PairGoogle.h"
#include "core/Horloge.h"
#include "sync/GCalModule.h"
#include "sync/GoogleServices.h"
#include "sync/TimeMod.h"

#include <QJsonObject>

class FixtureGoogle : public BaseTest {
 protected:
  // In a URL a bare # starts the fragment, so an unescaped name would be cut after "equipe".
  static constexpr const char* kAgenda = "equipe#1@group.calendar.google.com";

  void SetUp() override {
    BaseTest::SetUp();
    ASSERT_TRUE(google.Pret()) << qPrintable(google.Erreur());
    google.Pointer();
    GoogleServices::Reinitialiser();
    EnregistrerLecteursEvenements();
    TimeMod::DefinirFuseau(QTimeZone("Europe/Paris"));
    // Paris is at UTC+1 in February, so 10:00 here is the 09:00Z given to the server below.
    Horloge::Fixer(QDateTime(QDate(2026, 2, 20), QTime(10, 0)));
    JetonGoogle& jetons = GoogleServices::Jetons();
    jetons.acces = QStringLiteral("ya29.acces-des-tests");
    jetons.rafraichissement = QStringLiteral("1//rafraichi-des-tests");
    // Counted from the fixed clock, so this must follow Horloge::Fixer; the token then has an hour
    // left.
    jetons.expiration = Horloge::Maintenant().addSecs(3600);
    google.AccepterJeton(jetons.acces, jetons.rafraichissement);
    google.FixerHorloge(QStringLiteral("2026-02-20T09:00:00.000Z"));  // the fixed clock, in UTC
    AgendaIdGoogle() = QString::fromLatin1(kAgenda);
    retourGoogle().clear();
    DebutSynchroGoogle() = QDateTime();
  }
  void TearDown() override {
    TimeMod::DefinirFuseau(std::nullopt);
    GoogleServices::Reinitialiser();
    BaseTest::TearDown();
  }

  // Everything the log folder holds.
  QString ToutLeJournal() const {
    QString texte;
    // With an empty name, FichierLog gives the folder itself.
    const QDir dossier(FichierLog(QString()));
    for (const QString& nom : dossier.entryList(QDir::Files)) {
      QFile f(dossier.filePath(nom));
      if (f.open(QIODevice::ReadOnly)) texte += QString::fromUtf8(f.readAll());
    }
    return texte;
  }
  // The times go under "dateTime", which makes a timed event and not an all-day one; creation and
  // update share one stamp.
  static QJsonObject EvenementGoogle(const QString& id, const QString& titre, const QString& debutUtc,
                                     const QString& finUtc, const QString& misAJour) {
    return QJsonObject{{"id", id},
                       {"summary", titre},
                       {"start", QJsonObject{{"dateTime", debutUtc}}},
                       {"end", QJsonObject{{"dateTime", finUtc}}},
                       {"created", misAJour},
                       {"updated", misAJour},
                       {"status", "confirmed"}};
  }

  PairGoogle google;
};
