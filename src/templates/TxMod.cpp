#include "templates/TxMod.h"

#include "platform/DossiersSpeciaux.h"
#include "platform/traitementtexte/DialoguesTx.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CibleFusionTx.h"

namespace TxMod {

int getformatfromextension(const QString& nom) {
  const QString haut = nom.toUpper();
  const QString cinq = haut.right(5);
  const QString quatre = haut.right(4);
  const QString trois = haut.right(3);
  if (quatre == QLatin1String(".TXT")) return Tx::FormatTexte;
  if (quatre == QLatin1String(".TXW")) return Tx::FormatNatif;
  if (quatre == QLatin1String(".TXM")) return Tx::FormatNatif;
  if (trois == QLatin1String(".TX")) return Tx::FormatNatif;
  if (quatre == QLatin1String(".RTF")) return Tx::FormatRtf;
  if (quatre == QLatin1String(".DOC")) return Tx::FormatDoc;
  if (quatre == QLatin1String(".HTM") || quatre == QLatin1String("HTML")) return Tx::FormatHtml;
  if (quatre == QLatin1String("DOCX")) return Tx::FormatDocx;
  if (quatre == QLatin1String(".PDF")) return Tx::FormatPdf;
  if (cinq == QLatin1String("QRVTX")) return Tx::FormatNatif;
  return Tx::FormatInconnu;
}

bool TxEnregistrer(DocumentTx& controle, const QString& fichier, int format) {
  // PDF is the paginated output of the merge's layout, not a format of the
  // document itself.
  if (format == Tx::FormatPdf) return EcrirePdf(controle, fichier);
  return controle.Save(fichier, format) != 0;
}

int RendrePositif(int n) { return n >= 0 ? n : 0; }

QString GetSpecialFolder(int numero) { return DossiersSpeciaux::Chemin(numero); }

}  // namespace TxMod

void RemplacerDansRichText(DocumentTx& controle, const QString& cherche, const QString& remplace) {
  // The search goes on after each replacement, so that a replacement that
  // holds the searched text is not searched again and the loop ends.
  RechercheTx::ToutRemplacer(controle, cherche, remplace, Qt::CaseInsensitive, {});
}
