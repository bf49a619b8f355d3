// What the legibility report suggests, carried out in the editor: the caret
// to where a colour is set, and a colour rewritten as suggested.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "legibility/editor_text/default_colour_rule.h"
#include "legibility/editor_text/source_place.h"
#include "legibility/editor_text/spelling_edit.h"
#include "main_window/frm_main.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"
#include "ui/wide_text.h"

namespace tintframe {

void TForm1::ShowPlaceInEditor(const TextRun& run) {
    const std::wstring text = Memo1.WideText();
    const std::optional<std::size_t> at =
        PlaceInEditor(text, SystemAnsiEncoder(), SystemCodePage(), run);
    if (!at) {
        ShowError(ui::FromUtf8("この色が設定されている箇所がHTMLに見つかりません。"));
        return;
    }
    BringToFront();
    Memo1.SetFocus();
    Memo1.PlaceCaret(*at);
}

bool TForm1::UseSuggestedColour(const TextRun& run, Rgb colour) {
    // The places are bytes of the text the rows were read from: never
    // rewrite another.
    if (!ReportIsOfEditorText()) {
        ShowError(ui::FromUtf8(
            "HTMLが表の読み取り後に変わったため、書き換えませんでした。もう一度お試しください。"));
        return false;
    }
    if (run.spellings.empty()) return AddDefaultColourRule(run, colour);
    const std::wstring text = Memo1.WideText();
    // One edit from the first spelling to the last, so one undo takes it back.
    const std::optional<SpellingEdit> edit =
        RewriteSpellings(text, SystemAnsiEncoder(), run.spellings, HexText(colour));
    if (!edit) {
        ShowError(
            ui::FromUtf8("この色が書かれている箇所がHTMLに見つからないため、書き換えられません。"));
        return false;
    }
    // An edit that changes nothing would still take the place of the
    // editor's one undo.
    if (std::wstring_view(text).substr(edit->from, edit->to - edit->from) == edit->text) {
        return false;
    }
    // The report and the page follow as after typing.
    Memo1.ReplaceRange(edit->from, edit->to, edit->text);
    return true;
}

DefaultColourPlan TForm1::PlanDefaultColour(const TextRun& run, Rgb colour) {
    if (!ReportIsOfEditorText()) {
        return {std::nullopt, "HTMLが表の読み取り後に変わったため、書き換えられません。"};
    }
    return PlanDefaultColourRule(Memo1.ReadAnsiText(), SystemCodePage(), SystemAnsiEncoder(), run,
                                 colour);
}

bool TForm1::AddDefaultColourRule(const TextRun& run, Rgb colour) {
    const DefaultColourPlan plan = PlanDefaultColour(run, colour);
    if (!plan.rule) {
        ShowError(ui::FromUtf8(plan.whyNotUtf8));
        return false;
    }
    // One insertion at the start, so one undo takes it back.
    Memo1.ReplaceRange(0, 0, ui::FromUtf8(plan.rule->element));
    // Short enough for the summary's line at the window's first width.
    std::string note = "HTMLの先頭に <style>" + plan.rule->css + "</style> を加えました。";
    if (plan.rule->otherSizeToo) {
        note +=
            std::string("同じ背景の") + (run.large ? "小さな" : "大きな") + "文字も変わります。";
    }
    NoteReportEdit(std::move(note));
    return true;
}

}  // namespace tintframe
