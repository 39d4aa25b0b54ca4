// Random and truncated input for the readers of outside text: every call
// ends, and its result keeps the guarantees its callers rely on. Each input
// lives in a buffer of exactly its own size, so that a sanitizer build sees
// any read past it.

#include "EnvironnementTest.h"
#include "core/JSON.h"
#include "core/Systeme.h"
#include "core/cJSONScript.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// The characters that steer the readers, and a few ordinary ones.
const QString kAlphabet = QStringLiteral(
    "{}[]:,'\"\\/*()tfnrueals0123456789+-.eE \t\r\n&#;=<>ABCDEFabcdef23Ã©â€™Âàé<br></p>RCR?\u00A0\u2019");

const QStringList kModeles = {
    QStringLiteral("{'a':1,'b':[true,null,'x',{\"c\":-1.5e3}],/* c */ d:'\\u00e9\\n'} // fin"),
    QStringLiteral("[{'switch':{'default':'?','case':'two','items':[{'case':'two','return':'2'}]}}]"),
    QStringLiteral("<html><BODY><p>Caf&eacute; =C3=A9t=C3=A9<br>\r\n  Ã©cole &#8226; l&#39;an</p></BODY>"),
    QStringLiteral("{\\rtf1 .css\r\n=E2=80=99 =2 =C3 â€¦ Ã\u00A0\r\n}"),
};

// A copy of the text in an allocation of its exact size.
class TexteExact {
 public:
  explicit TexteExact(const QString& texte) : m_tampon(std::make_unique<QChar[]>(size_t(texte.size()))) {
    std::copy(texte.cbegin(), texte.cend(), m_tampon.get());
    m_texte = QString::fromRawData(m_tampon.get(), texte.size());
  }
  const QString& Texte() const { return m_texte; }

 private:
  std::unique_ptr<QChar[]> m_tampon;
  QString m_texte;
};

std::vector<QString> Entrees() {
  std::vector<QString> entrees;
  for (const QString& modele : kModeles) {
    for (qsizetype n = 0; n <= modele.size(); ++n) entrees.push_back(modele.left(n));
  }
  std::mt19937 hasard(20240307);
  std::uniform_int_distribution<int> longueur(0, 200);
  std::uniform_int_distribution<int> caractere(0, int(kAlphabet.size()) - 1);
  std::uniform_int_distribution<int> modele(0, int(kModeles.size()) - 1);
  for (int i = 0; i < 3000; ++i) {
    QString texte;
    for (int n = longueur(hasard); n > 0; --n) texte += kAlphabet.at(caractere(hasard));
    entrees.push_back(texte);
    // A model with a random stretch replaced.
    QString abime = kModeles.at(modele(hasard));
    const int debut = std::uniform_int_distribution<int>(0, int(abime.size()))(hasard);
    entrees.push_back(abime.replace(debut, 5, texte.left(7)));
  }
  return entrees;
}

bool LignesDErreurBienFormees(const QString& erreurs) {
  return erreurs.isEmpty() || erreurs == u"Invalid JSON" || erreurs.endsWith(QStringLiteral("\r\n"));
}

TEST(Robustesse, LecteurJson) {
  for (const QString& entree : Entrees()) {
    const TexteExact exact(entree);
    const ValeurJson lu = JSON::AnalyserJson(exact.Texte());
    const QString erreurs = JSON::LireErreursJson();
    ASSERT_TRUE(lu.EstObjet() || erreurs == u"Invalid JSON") << qPrintable(entree);
    ASSERT_TRUE(LignesDErreurBienFormees(erreurs)) << qPrintable(entree);
  }
}

TEST(Robustesse, DecodageHtmlEtEntites) {
  for (const QString& entree : Entrees()) {
    const TexteExact exact(entree);
    Systeme::DecoderEntites(exact.Texte());
    ASSERT_FALSE(Systeme::HtmlVersTexte(exact.Texte()).contains(u'<')) << qPrintable(entree);
  }
}

class RobustesseScript : public EnvironnementTest {};

TEST_F(RobustesseScript, InterpreteurJson) {
  cJSONScript script;
  for (const QString& entree : Entrees()) {
    const TexteExact exact(entree);
    script.Eval(exact.Texte());
  }
}

}  // namespace
