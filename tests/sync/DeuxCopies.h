/*
 * Gives each test two database files and an open connection to both, so that rows can be written
 * on either side and the result of a merge read back. SetUp creates the files before it opens
 * them, dst on the current copy and src on the other. The insert helpers take the Base to write
 * to, so one helper serves both sides, and those for companies and contacts return the new row's
 * number for use as a key in later rows. Nombre and Lignes then read a copy's state in a form that
 * is easy to compare.
 */
#pragma once
// Two real copies of the database: the workstation's own (the current copy)
// and another one in a folder with blanks and an apostrophe, each open on a
// connection of the test, with the journal writer installed; and the rows
// the merge tests write into them.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "events/EcrivainJournal.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class DeuxCopiesTest : public EnvironnementTest {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test's body, so tests may use dst and src
  // without checking them. TearDown still runs, and resetting an empty pointer does nothing.
  void SetUp() override {
    EnvironnementTest::SetUp();
    EnregistrerJournalEvenements();
    ASSERT_TRUE(NouvelleBase());
    actuelle = Principale::Chemin + QStringLiteral("/Brennix.dat");
    autre = Dossier(QString::fromUtf8("copie d'Anaïs au siège")) + QStringLiteral("/Brennix.dat");
    ASSERT_TRUE(Schema::CreerBaseVide(autre));
    dst = Base::Ouvrir(actuelle, ModeOuverture::LectureEcriture);
    src = Base::Ouvrir(autre, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(dst && src);
  }
  void TearDown() override {
    // The fixture lets go of its connections before the base class takes the environment down.
    src.reset();
    dst.reset();
    EnvironnementTest::TearDown();
  }

  // Name and postcode are QVariant so that a test can pass a null one. The check is an EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  static qint64 Societe(Base& base, const QVariant& nom, const QVariant& cp, const QString& ville = QString()) {
    EXPECT_TRUE(base.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, CP, Ville) VALUES (?, ?, ?)"), {nom, cp, ville}));
    return base.DernierNum();
  }
  static qint64 Contact(Base& base, qint64 numSoc, const QVariant& nom, const QVariant& email, const QString& prenom = QString()) {
    EXPECT_TRUE(base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email, Prenom) VALUES (?, ?, ?, ?)"),
                              {numSoc, nom, email, prenom}));
    return base.DernierNum();
  }
  // The one date fills both the event's date and its creation date.
  static void Evenement(Base& base, qint64 numSoc, const QString& date, const QString& detail,
                        const QString& utilisateur = QString::fromUtf8("Zoé")) {
    EXPECT_TRUE(base.Executer(
        QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES (?, ?, ?, ?, ?)"),
        {numSoc, date, date, utilisateur, detail}));
  }
  // The total is 120 for every document, so tests tell documents apart by the other fields.
  static void Document(Base& base, qint64 numSoc, const QString& type, const QString& date, const QVariant& article,
                       const QVariant& numero = QVariant()) {
    EXPECT_TRUE(base.Executer(
        QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Article1, Numero, TotalTTC) VALUES (?, ?, ?, ?, ?, 120)"),
        {numSoc, type, date, article, numero}));
  }
  static int Nombre(Base& base, const QString& sql, const QVariantList& parametres = {}) {
    const ValeurLue lue = base.Valeur(sql, parametres);
    // A failed read would otherwise turn into 0 and pass for a real count.
    EXPECT_FALSE(lue.Echec()) << qPrintable(sql);
    return lue.valeur.toInt();
  }
  // The rows of a query, each its fields joined by "|", NULL as "NULL".
  static QStringList Lignes(Base& base, const QString& sql, const QVariantList& parametres = {}) {
    QStringList lignes;
    Enregistrements rs = base.OuvrirEnregistrements(sql, parametres);
    for (; !rs.EstFin(); rs.Suivant()) {
      QStringList champs;
      // Marking nulls keeps them apart from empty text: a null followed by an empty field gives
      // "NULL|".
      for (int i = 0; i < rs.NombreChamps(); ++i) champs << (rs.Champ(i).isNull() ? QStringLiteral("NULL") : rs.Champ(i).toString());
      lignes << champs.join(u'|');
    }
    return lignes;
  }

  QString actuelle;
  QString autre;
  std::shared_ptr<Base> dst;
  std::shared_ptr<Base> src;
};
