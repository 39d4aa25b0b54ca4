/*
 * Recomputes the nine lines, the discount and the totals of a document held as named text fields.
 * Each step reads through a private buffer that falls back to the caller's state, so later steps
 * see what earlier ones wrote. Defaults come first, then the lines, the zero rates, the discount
 * and the totals. The final texts go to the state at the very end of the run.
 */
#include "sales/CalculTotaux.h"

#include "sales/MontantExact.h"

#include <array>

namespace {

// Columns of the nine lines.
enum Colonne { kArticle, kQuantite, kMontant, kTva, kPuht, kTtc, kColonnes };

// The table is built once, on the first call, and handed out by reference. Lines are numbered from
// 1 to 9, as in "Montant3"; index 0 exists but holds an empty name.
const QString& Nom(int colonne, int ligne) {
  static const auto noms = [] {
    std::array<std::array<QString, 10>, kColonnes> t;
    const char* prefixes[kColonnes] = {"Article", "Quantite", "Montant", "TVA", "PUHT", "TTC"};
    for (int c = 0; c < kColonnes; ++c)
      for (int i = 1; i <= 9; ++i) t[c][i] = QString::fromLatin1(prefixes[c]) + QString::number(i);
    return t;
  }();
  return noms[colonne][ligne];
}

// Each use defines a function whose returned text is its own identifier, so renaming the function
// renames the field it reads and writes.
#define CHAMP(nom)                                   \
  const QString& nom() {                             \
    static const QString texte = QStringLiteral(#nom); \
    return texte;                                    \
  }
CHAMP(TypeDocument)
CHAMP(Etat)
CHAMP(Devise)
CHAMP(Conditions)
CHAMP(Pourcentage)
CHAMP(Remise)
CHAMP(TotalHT)
CHAMP(TotalTTC)
CHAMP(TotalTVA)
CHAMP(TVA)
CHAMP(Utilisateur)
CHAMP(DateCreation)
#undef CHAMP

class Calcul {
 public:
  Calcul(EtatFinance& etat, const ReglagesCalcul& reglages) : m_etat(etat), m_r(reglages) {}

  void Executer() {
    if (Vide(TypeDocument()) && Vide(Nom(kArticle, 1))) return;
    // EnLigne formats with this pattern, so it must be set before Ligne or Totaux runs. With two
    // decimals it is "# ##0.00".
    m_motif = m_r.MotifLigne();
    Defauts();
    for (int i = 1; i <= 9; ++i) Ligne(i);
    // Must stay before Totaux: it needs the totals of the previous run, which Totaux overwrites.
    TauxNuls();
    Remises();
    Totaux();
    if (Vide(Utilisateur())) Ecrire(Utilisateur(), m_r.utilisateur);
    if (Vide(DateCreation())) Ecrire(DateCreation(), m_r.aujourdhui.toString(QStringLiteral("dd/MM/yyyy")));
    // The hash holds one final text per name and has no defined order, so fields reach the state
    // in an arbitrary sequence.
    for (auto it = m_tampon.constBegin(); it != m_tampon.constEnd(); ++it) m_etat.Definir(it.key(), it.value());
  }

 private:
  // The run writes into its own copy and hands over only the final texts,
  // so that a value written and then taken back within one run (the "0"
  // of an absent discount) is no write at all.
  QString T(const QString& nom) const {
    const auto it = m_tampon.constFind(nom);
    return it != m_tampon.constEnd() ? *it : m_etat.Texte(nom);
  }
  bool Vide(const QString& nom) const { return T(nom).isEmpty(); }
  void Ecrire(const QString& nom, const QString& texte) { m_tampon.insert(nom, texte); }
  // An amount field, rounded to the decimals setting.
  MontantExact V(const QString& nom) const { return MontantExact::Lire(T(nom)).ArrondiPair(m_r.decimales); }
  // A quantity, rate or percentage, as typed.
  MontantExact Brut(const QString& nom) const { return MontantExact::Lire(T(nom)); }
  QString EnLigne(MontantExact valeur) const { return valeur.Formater(m_motif); }
  static MontantExact Cent() { return MontantExact::DepuisEntier(100); }

  void Defauts() {
    if (Vide(TypeDocument())) Ecrire(TypeDocument(), QStringLiteral("Facture"));
    const QString type = T(TypeDocument());
    const bool facture = type.startsWith(QStringLiteral("Fact"));
    if (facture && Vide(Etat())) Ecrire(Etat(), QStringLiteral("Non réglé"));
    if (Vide(Devise())) Ecrire(Devise(), QStringLiteral("EUR"));
    if (Vide(Conditions()) &&
        (facture || type.startsWith(QStringLiteral("Bon ")) || type.startsWith(QStringLiteral("Devis"))))
      Ecrire(Conditions(), QStringLiteral("A réception"));
  }

  void Ligne(int i) {
    const QString& quantite = Nom(kQuantite, i);
    const QString& montant = Nom(kMontant, i);
    const QString& tva = Nom(kTva, i);
    const QString& puht = Nom(kPuht, i);
    const QString& ttc = Nom(kTtc, i);
    // The replacement works on a local copy, so "1,5" is stored as "1.5" and a quantity without a
    // comma causes no write.
    QString texteQuantite = T(quantite);
    if (texteQuantite.contains(u',')) Ecrire(quantite, texteQuantite.replace(u',', u'.'));
    // Only the two computed fields are emptied. The typed quantity, amount and rate stay, and
    // serve again if an article comes back.
    if (Vide(Nom(kArticle, i))) {
      // A line emptied of its article no longer counts in the totals.
      if (!Vide(puht)) Ecrire(puht, QString());
      if (!Vide(ttc)) Ecrire(ttc, QString());
      return;
    }
    if (Vide(quantite)) Ecrire(quantite, QStringLiteral("1"));
    if (Vide(tva)) Ecrire(tva, m_r.tauxTva);
    if (Vide(montant)) Ecrire(montant, m_r.FormatMontant());
    // A quantity of 1.5 at 10.00 gives 15.00; a rate of 20 then gives 15.00 × 1.2 = 18.00. The tax
    // is applied to the text just written, read back rounded, so it matches the net amount shown.
    Ecrire(puht, EnLigne(Brut(quantite) * V(montant)));
    bool ok = false;
    const MontantExact taux = MontantExact::Diviser(Brut(tva), Cent(), &ok);
    Ecrire(ttc, EnLigne(V(puht) * (MontantExact::DepuisEntier(1) + taux)));
  }

  // When the document's two totals are the same text, a line whose two amounts also agree is taken
  // as untaxed and its rate becomes "0". The test for a positive amount spares lines at zero,
  // whose amounts agree whatever the rate.
  void TauxNuls() {
    if (T(TotalHT()) != T(TotalTTC())) return;
    for (int i = 1; i <= 9; ++i) {
      const QString ttc = T(Nom(kTtc, i));
      if (!ttc.isEmpty() && ttc == T(Nom(kPuht, i)) && V(Nom(kPuht, i)) > MontantExact())
        Ecrire(Nom(kTva, i), QStringLiteral("0"));
    }
  }

  // Each line is rounded before it is added, so the sum agrees with the amounts shown.
  MontantExact Somme(int colonne) const {
    MontantExact s;
    for (int i = 1; i <= 9; ++i) s = s + V(Nom(colonne, i));
    return s;
  }

  MontantExact PartRemise(MontantExact s) const {
    bool ok = false;
    return MontantExact::Diviser(s * Brut(Pourcentage()), Cent(), &ok);
  }

  // A percentage takes precedence: the amount is recomputed from it. A typed amount gives a
  // percentage only when none is present, rounded to a whole number: 20 on lines worth 200 gives
  // 10.
  void Remises() {
    const MontantExact s = Somme(kTtc);
    if (!Vide(Pourcentage()) && Vide(Remise())) Ecrire(Remise(), PartRemise(s).Texte());
    if (Vide(Pourcentage()) && !Vide(Remise())) {
      bool ok = false;
      const MontantExact part = MontantExact::Diviser(V(Remise()) * Cent(), s, &ok);
      // With lines summing to zero the division fails and the percentage stays empty; Totaux then
      // subtracts the amount directly.
      if (ok) Ecrire(Pourcentage(), part.ArrondiPair(0).Texte());
    }
    if (!Vide(Pourcentage())) Ecrire(Remise(), PartRemise(s).Texte());
    // Zeros stand in for an absent discount so that Totaux computes with a factor of 1; it empties
    // both fields again at its end.
    if (Vide(Pourcentage()) && Vide(Remise())) {
      Ecrire(Pourcentage(), QStringLiteral("0"));
      Ecrire(Remise(), QStringLiteral("0"));
    }
  }

  // With 200 net, 240 with tax and 10 percent, the factor is 0.9: 180 net, 216 with tax and 36 of
  // tax.
  void Totaux() {
    const MontantExact s = Somme(kTtc);
    bool ok = false;
    const MontantExact reste = MontantExact::Diviser(Cent() - Brut(Pourcentage()), Cent(), &ok);
    const MontantExact ht = (Somme(kPuht) * reste).ArrondiPair(m_r.decimales);
    Ecrire(TotalHT(), EnLigne(ht));
    // Without a percentage (lines at 0 and a discount typed) the total still
    // follows the discount instead of keeping the previous run's value.
    const MontantExact ttc = Vide(Pourcentage()) ? s - V(Remise()) : s * reste;
    Ecrire(TotalTTC(), EnLigne(ttc.ArrondiPair(m_r.decimales)));
    // The tax is the difference of the two totals as written, not a sum of line taxes, so the
    // three figures shown add up.
    const MontantExact tva = MontantExact::Lire(T(TotalTTC())) - MontantExact::Lire(T(TotalHT()));
    Ecrire(TotalTVA(), EnLigne(tva));
    Ecrire(TVA(), T(TotalTVA()));
    if (!Vide(Remise())) {
      Ecrire(Remise(), EnLigne(V(Remise())));
      if (V(Remise()).EstNul()) {
        Ecrire(Remise(), QString());
        Ecrire(Pourcentage(), QString());
      }
    }
  }

  EtatFinance& m_etat;
  const ReglagesCalcul& m_r;
  QString m_motif;
  // Starts empty for each run, because CalculTotaux builds a new object per call.
  QHash<QString, QString> m_tampon;
};

}  // namespace

void CalculTotaux(EtatFinance& etat, const ReglagesCalcul& reglages) { Calcul(etat, reglages).Executer(); }
