#pragma once
// What the merge tests share: a fresh workstation with its database, rows
// of contacts and financial documents, and screens made of named boxes that
// stand for the card, the action editor or the financial-document editor
// (each shows its boxes as the model's part, as the real screens do).

#include "EcranTemoin.h"
#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

class FixtureFusion : public EnvironnementTest {
 protected:
  // reste: Service, Fonction, Remarques, Titre, Telephone (no value when
  // left out or invalid).
  qint64 Contact(int numSoc, const QString& nom, const QString& prenom, const QVariantList& reste = {}) {
    QVariantList valeurs{numSoc, nom, prenom};
    for (int i = 0; i < 5; ++i) valeurs << (reste.value(i).isValid() ? reste.value(i) : QVariant());
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Service, Fonction, Remarques, "
                                              "Titre, Telephone) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                               valeurs));
    return base->DernierNum();
  }

  qint64 Document(int numSoc, const QString& colonnes, const QVariantList& valeurs,
                  const QString& date = QStringLiteral("2024-03-01 00:00:00")) {
    QString marques;
    for (int i = 0; i < valeurs.size(); ++i) marques += QStringLiteral(", ?");
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Finance (NumSoc, DateCreation, %1) VALUES (?, ?%2)").arg(colonnes, marques),
        QVariantList{numSoc, date} + valeurs));
    return base->DernierNum();
  }

  QWidget* Ecran(const QString& nom, const QStringList& boites) {
    Fenetres::Enregistrer(nom, [nom, boites] { return new EcranTemoin(nom, boites); });
    return Fenetres::AuPremierPlan(nom);
  }

  QWidget* Carte(const QString& num) {
    QWidget* carte = Ecran(QStringLiteral("FormProspect"), {QStringLiteral("Num"), QStringLiteral("RaisonSociale"),
                                                            QStringLiteral("Adresse1"), QStringLiteral("Adresse2"),
                                                            QStringLiteral("CP"), QStringLiteral("Ville"),
                                                            QStringLiteral("APE"), QStringLiteral("Telephone")});
    BoitesEcrans::Ecrire(carte, QStringLiteral("Num"), num);
    return carte;
  }

  std::shared_ptr<Base> base;
};
