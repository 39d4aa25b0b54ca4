// Two workstations append to the shared feed file at the same moment.

#include "EcrivainsSimultanes.h"
#include "EnvironnementTest.h"
#include "core/Principale.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class FilConcurrentTest : public EnvironnementTest {};

// The feed file is deleted whenever it passes 10000 bytes, so only the lines
// written since the last deletion stay; among them, every line of each
// writer must be there, whole: its numbers follow each other without a gap.
TEST_F(FilConcurrentTest, DeuxPostesQuiEcriventEnMemeTempsNePerdentAucuneLigne) {
  const QString base = Dossier(QStringLiteral("base"));
  constexpr int kLignes = 500;
  EcrivainsSimultanes ecrivains;
  const QString programme = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_fil");
  ASSERT_TRUE(ecrivains.Demarrer(programme, {{base, QString::number(kLignes), QStringLiteral("Alice Martin")},
                                             {base, QString::number(kLignes), QStringLiteral("Bruno Petit")}}));
  ASSERT_TRUE(ecrivains.LacherEtAttendre());

  QFile fichier(base + QStringLiteral("/Kestrin.dat"));
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QByteArray contenu = fichier.readAll();
  ASSERT_TRUE(contenu.endsWith("\r\n"));
  const QRegularExpression forme(QStringLiteral("^\\d\\d:\\d\\d (AM|BP) : (Alice Martin|Bruno Petit) (\\d+)$"));
  QMap<QString, QList<int>> numeros;
  for (const QByteArray& ligne : contenu.chopped(1).split('\n')) {
    ASSERT_TRUE(ligne.endsWith('\r')) << ligne.constData();
    const auto trouve = forme.match(QString::fromLatin1(ligne.chopped(1)));
    ASSERT_TRUE(trouve.hasMatch()) << ligne.constData();
    numeros[trouve.captured(2)] << trouve.captured(3).toInt();
  }
  bool unFini = false;
  for (auto it = numeros.cbegin(); it != numeros.cend(); ++it) {
    for (qsizetype i = 1; i < it.value().size(); ++i) EXPECT_EQ(it.value().at(i), it.value().at(i - 1) + 1) << qPrintable(it.key());
    unFini = unFini || it.value().last() == kLignes - 1;
  }
  EXPECT_TRUE(unFini);
}

}  // namespace
