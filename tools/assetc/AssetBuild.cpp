#include "AssetBuild.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "Files.h"
#include "Plist.h"
#include "Raster.h"
#include "SpriteSheet.h"
#include "Synth.h"
#include "core/JsonParse.h"

namespace tools {

namespace {

// Part of every content hash: bump it when the tool's output for the same sources changes.
constexpr const char* kToolVersion = "assetc 4";
// Lies inside the output folder, so deleting that folder also forgets the stamps and the next run
// builds everything.
constexpr const char* kStampFile = ".assetc/stamps";

// The folders copied as they are.
const char* const kCopiedFolders[] = {"Config", "UI", "Ani", "Particles", "Shaders", "Fonts"};

// Filled in by Step::run. The outputs go into the stamp and can be more than the step's claims, as
// the number of a sheet's pages is known only after packing.
struct StepResult {
    std::vector<std::string> outputs;  // relative to the output folder
    std::string summary;               // shown after the step's name
};

// One unit of work. The scan functions fill it in on the calling thread, but run may be called on
// any worker, so the closures hold their names and paths by value and share only src_ and out_,
// which stay unchanged.
struct Step {
    std::string kind;   // progress word: sheet, image, copy, sound
    std::string key;    // identity in the stamp file
    std::string label;  // what the progress line names
    std::string hash;
    std::string source;               // the file or folder it is made from, for messages
    std::vector<std::string> claims;  // outputs known before it runs (a sheet's first page)
    bool gather = false;              // sheets only
    std::function<bool(StepResult&, std::string& error)> run;
};

// A step that makes one output `rel` from one source file, rebuilt when that file changes.
Step fileStep(const char* kind, const fs::path& source, const std::string& rel) {
    Step step;
    step.kind = kind;
    // With the kind in front, a copy and an image of the same name have separate stamps.
    step.key = std::string(kind) + ":" + rel;
    step.label = rel;
    step.source = source.string();
    step.claims = {rel};
    step.hash = Hasher().add(kToolVersion).addFile(source).hex();
    return step;
}

// What is remembered of a step. A step is skipped only if its hash is still the same and all of
// these outputs still exist.
struct Stamp {
    std::string hash;
    std::vector<std::string> outputs;
};

bool endsWith(const std::string& s, const std::string& tail) {
    // The length is compared first, as the unsigned subtraction would wrap around for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads lines of key, hash and outputs, separated by tabs, with | between the outputs. A missing
// file gives an empty map, and a line without two tabs is passed over; either way the steps
// concerned are simply built again.
std::map<std::string, Stamp> loadStamps(const fs::path& file) {
    std::map<std::string, Stamp> stamps;
    std::string text;
    if (!readFile(file, text))
        return stamps;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // If there is no first tab, a + 1 wraps to 0 and the second search is still valid; the
        // check below then rejects the line.
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        Stamp s;
        s.hash = line.substr(a + 1, b - a - 1);
        std::istringstream outs(line.substr(b + 1));
        std::string o;
        while (std::getline(outs, o, '|'))
            if (!o.empty())
                s.outputs.push_back(o);
        stamps[line.substr(0, a)] = s;
    }
    return stamps;
}

// Writes what loadStamps reads. Nothing is escaped, so keys must hold no tab or line break and
// outputs no |. The map is sorted, so equal stamps give equal text.
std::string stampText(const std::map<std::string, Stamp>& stamps) {
    std::string text;
    for (const auto& [key, s] : stamps) {
        text += key + "\t" + s.hash + "\t";
        for (size_t i = 0; i < s.outputs.size(); ++i) text += (i ? "|" : "") + s.outputs[i];
        text += "\n";
    }
    return text;
}

// Only tells whether the text parses; the document is thrown away. The error is set on failure
// alone and does not name the file, which the callers put in front.
bool checkJson(const std::string& text, std::string& error) {
    rapidjson::Document doc;
    const eng::JsonParseResult parsed = eng::parseJson(text, doc);
    if (parsed.ok())
        return true;
    // Line and column read better than a byte offset when fixing a file by hand.
    const size_t offset = parsed.offset;
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    error = "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
            parsed.message;
    return false;
}

// Through a temporary file, like writeFile, so that a reader never sees half a picture.
bool writePicture(const fs::path& target, const Image& picture, std::string& error) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // Next to the target, so that the rename stays within one file system and replaces the old
    // picture in one go. If writing fails, the old picture remains.
    const fs::path tmp = target.string() + ".tmp";
    if (!writePng(tmp.string(), picture, error))
        return false;
    fs::rename(tmp, target, ec);
    if (ec) {
        error = "cannot write " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Reads a sheet folder's options; returns false with an error for a damaged sheet.json.
bool readSheetOptions(const fs::path& file, bool& gather, double& scale, std::string& error) {
    // The defaults come first, since a sheet folder needs no sheet.json: without one it is
    // gathered and drawn at its own size.
    gather = true;
    scale = 1.0;
    std::string text;
    if (!fs::exists(file))
        return true;
    if (!readFile(file, text)) {
        error = "cannot be read";
        return false;
    }
    if (!checkJson(text, error))
        return false;
    rapidjson::Document doc;
    // Cannot fail, as checkJson has just accepted the same text.
    eng::parseJson(text, doc);
    // Needed before HasMember, which rapidjson allows on objects only; a plain [] is valid JSON
    // and gets this far.
    if (!doc.IsObject()) {
        error = "must be a JSON object";
        return false;
    }
    if (doc.HasMember("gather")) {
        if (!doc["gather"].IsBool()) {
            error = "\"gather\" must be true or false";
            return false;
        }
        gather = doc["gather"].GetBool();
    }
    if (doc.HasMember("scale")) {
        // The type is tested first because GetDouble asserts on anything but a number. 0 is
        // refused, 8 is still accepted.
        if (!doc["scale"].IsNumber() || doc["scale"].GetDouble() <= 0 || doc["scale"].GetDouble() > 8) {
            error = "\"scale\" must be a number above 0 and at most 8";
            return false;
        }
        scale = doc["scale"].GetDouble();
    }
    return true;
}

// A single build: create it, call run() once and let it go. The steps, stamps and counts start
// empty and belong to that one run.
class Builder {
public:
    explicit Builder(const AssetBuildOptions& o) : opt_(o), src_(o.sourceDir), out_(o.outputDir) {}

    AssetBuildResult run() {
        addFontsFrom((src_ / "Fonts").string());
        scanSheets();
        scanImages();
        scanCopies();
        scanSounds();
        dropCollisions();
        // Loaded before anything is built, as the same file is replaced at the end. It decides
        // what is up to date and, later, which outputs have lost their source.
        const auto old = loadStamps(out_ / kStampFile);
        execute(old);
        writeGather();
        removeStale(old);
        std::string err;
        // Comes last: if the run is interrupted before this, the old stamps stay in place, and
        // steps already finished are merely done again next time.
        if (!writeFile(out_ / kStampFile, stampText(stamps_), err))
            fail(err);
        return result_;
    }

private:
    void progress(const std::string& line) {
        // Workers report at the same time. The lock is held during the callback too, so calls to
        // progress and error never overlap.
        std::lock_guard<std::mutex> lock(printMutex_);
        if (opt_.progress)
            opt_.progress(line);
        else
            std::cout << line << std::endl;
    }
    void fail(const std::string& line) {
        std::lock_guard<std::mutex> lock(printMutex_);
        // Counted under the same lock, since several workers may fail at once.
        ++result_.failed;
        if (opt_.error)
            opt_.error("[assetc] error: " + line);
        else
            std::cerr << "[assetc] error: " << line << std::endl;
    }

    // Two sources that would make the same output: both are refused, so neither silently wins.
    void dropCollisions() {
        // Groups the steps by what they claim. Images/Ani/hero.png and the sheet Art/hero, for
        // example, would both make Ani/hero.png.
        std::map<std::string, std::vector<size_t>> byOutput;
        for (size_t i = 0; i < steps_.size(); ++i)
            for (const auto& o : steps_[i].claims) byOutput[o].push_back(i);
        std::set<size_t> drop;
        for (const auto& [output, owners] : byOutput) {
            if (owners.size() < 2)
                continue;
            for (size_t i : owners) {
                // Names the first owner, or the second if this step is the first: of the owners 3,
                // 7 and 9, step 3 is told about 7, and both others about 3.
                const size_t other = owners[owners[0] == i ? 1 : 0];
                fail(steps_[i].source + ": makes " + output + ", as " + steps_[other].source + " does");
                drop.insert(i);
            }
        }
        // Erases from the highest index down so that the remaining ones stay right; with 2 and 5
        // to drop, erasing 2 first would move step 5 to place 4.
        for (auto it = drop.rbegin(); it != drop.rend(); ++it)
            steps_.erase(steps_.begin() + static_cast<long>(*it));
    }

    // Makes one step for each usable folder directly below Art/. A folder with a problem is
    // reported and skipped, so one run shows the problems of all of them. Having no Art/ at all is
    // no error.
    void scanSheets() {
        const fs::path art = src_ / "Art";
        std::error_code ec;
        if (!fs::is_directory(art, ec))
            return;
        std::vector<fs::path> entries;
        for (const auto& e : fs::directory_iterator(art, ec)) entries.push_back(e.path());
        // The file system lists folders in any order. Sorted, a disputed frame name goes to the
        // same sheet on every run.
        std::sort(entries.begin(), entries.end());
        std::map<std::string, std::string> frameOwner;  // frame name -> source, over all sheets
        for (const fs::path& dir : entries) {
            if (!fs::is_directory(dir, ec)) {
                // Other loose files, such as notes, have no frame name and are ignored.
                if (!frameNameFor(dir.filename().string()).empty())
                    fail(dir.string() + ": pictures go in a sheet folder below Art/, not in Art/ itself");
                continue;
            }
            const std::string sheet = dir.filename().string();
            // Only digits after the last hyphen count: "hero-2" is refused, while "hero-2b" and
            // "hero2" are fine.
            if (sheet.find_last_of('-') != std::string::npos &&
                sheet.find_first_not_of("0123456789", sheet.find_last_of('-') + 1) == std::string::npos) {
                fail(dir.string() + ": a sheet name may not end in -<number>, which names extra pages");
                continue;
            }
            bool gather = true;
            double scale = 1.0;
            std::string err;
            if (!readSheetOptions(dir / "sheet.json", gather, scale, err)) {
                fail((dir / "sheet.json").string() + ": " + err);
                continue;
            }
            std::vector<std::pair<std::string, fs::path>> frames;
            bool clash = false;
            for (const fs::path& f : listFiles(dir)) {
                const std::string name = frameNameFor(f.filename().string());
                if (name.empty())
                    continue;
                // emplace leaves an existing entry alone, so the first source stays the owner and
                // can be named in the message. Names can meet within one folder too: logo.svg and
                // logo.png.svg both give logo.png.
                auto [it, fresh] = frameOwner.emplace(name, f.string());
                if (!fresh) {
                    fail(f.string() + ": frame \"" + name + "\" is also made by " + it->second);
                    clash = true;
                    // Goes on through the folder so that every clash in it is reported; the sheet
                    // as a whole is then given up.
                    continue;
                }
                frames.emplace_back(name, f);
            }
            if (clash)
                continue;
            if (frames.empty()) {
                progress("[assetc] warning: " + dir.string() + ": sheet folder without pictures, skipped");
                continue;
            }
            Hasher h;
            // Covers all that shapes the pages: the tool version, the sheet's name, the scale and
            // each frame's name and file. "gather" is left out on purpose of no rebuild: it
            // affects only the gather list, which is worked out anew on every run.
            h.add(kToolVersion).add(sheet).add(std::to_string(scale));
            for (const auto& [name, path] : frames) h.add(name).addFile(path);
            Step step;
            step.kind = "sheet";
            step.key = "sheet:" + sheet;
            step.label = "Ani/" + sheet + ".plist";
            step.source = dir.string();
            step.claims = {step.label, "Ani/" + sheet + ".png"};
            step.hash = h.hex();
            step.gather = gather;
            // Runs later on a worker, when the locals of this loop are gone, hence the copies.
            step.run = [this, sheet, frames, scale](StepResult& r, std::string& error) {
                std::vector<SheetFrame> pictures;
                for (const auto& [name, path] : frames) {
                    SheetFrame f;
                    f.name = name;
                    // The first picture that fails ends the step, before any page has been
                    // written.
                    if (!rasterize(path.string(), scale, f.image, error)) {
                        error = path.string() + ": " + error;
                        return false;
                    }
                    pictures.push_back(std::move(f));
                }
                std::vector<SheetPage> pages;
                if (!buildSheet(sheet, pictures, SheetOptions{}, pages, error)) {
                    error = (src_ / "Art" / sheet).string() + ": " + error;
                    return false;
                }
                for (const SheetPage& p : pages) {
                    // The picture goes before its plist, so that a new plist does not appear ahead
                    // of the picture it names.
                    if (!writePicture(out_ / "Ani" / p.pngName, p.picture, error))
                        return false;
                    if (!writeFile(out_ / "Ani" / p.plistName, writePlistText(p.plist), error))
                        return false;
                    // Lists the files of every page: writeGather takes the plists from here, and
                    // removeStale learns from it what to keep.
                    r.outputs.push_back("Ani/" + p.plistName);
                    r.outputs.push_back("Ani/" + p.pngName);
                }
                std::string sizes;
                for (const SheetPage& p : pages)
                    sizes += (sizes.empty() ? "" : ", ") + std::to_string(p.picture.width) + "x" +
                             std::to_string(p.picture.height);
                // Gives, for example, "12 frames, 2 pages 1024x1024, 512x256".
                r.summary = std::to_string(pictures.size()) + " frames, " + std::to_string(pages.size()) +
                            (pages.size() == 1 ? " page " : " pages ") + sizes;
                return true;
            };
            steps_.push_back(std::move(step));
        }
    }

    void scanImages() {
        const fs::path images = src_ / "Images";
        for (const fs::path& f : listFiles(images)) {
            const std::string file = f.filename().string();
            const std::string name = frameNameFor(file);
            if (name.empty())
                continue;
            // Keeps the subfolder below Images/ and swaps the file name for the frame name:
            // Images/bg/a.svg becomes bg/a.png, directly in the output folder.
            const std::string rel = relativeName(f.parent_path() / name, images);
            Step step = fileStep("image", f, rel);
            step.run = [this, f, rel](StepResult& r, std::string& error) {
                Image img;
                if (!rasterize(f.string(), 1.0, img, error)) {
                    error = f.string() + ": " + error;
                    return false;
                }
                if (!writePicture(out_ / rel, img, error))
                    return false;
                r.outputs.push_back(rel);
                r.summary = std::to_string(img.width) + "x" + std::to_string(img.height);
                return true;
            };
            steps_.push_back(std::move(step));
        }
    }

    void scanCopies() {
        for (const char* folder : kCopiedFolders) {
            for (const fs::path& f : listFiles(src_ / folder)) {
                // Relative to the source folder itself, so unlike for images the top folder stays
                // in the name, as in Config/Ani.json.
                const std::string rel = relativeName(f, src_);
                // writeGather makes a file at this very path after the steps have run and would
                // overwrite the copy.
                if (rel == "Config/gather.json") {
                    fail(f.string() + ": the gather list is made from the sheets; remove this file");
                    continue;
                }
                Step step = fileStep("copy", f, rel);
                step.run = [this, f, rel](StepResult& r, std::string& error) {
                    std::string bytes;
                    if (!readFile(f, bytes)) {
                        error = f.string() + ": cannot be read";
                        return false;
                    }
                    // JSON and plist files are parsed before anything is written, so a damaged
                    // source leaves the earlier copy as it was. The parsed form is dropped; the
                    // bytes go out unchanged.
                    if (endsWith(rel, ".json") && !checkJson(bytes, error)) {
                        error = f.string() + ": " + error;
                        return false;
                    }
                    if (endsWith(rel, ".plist")) {
                        PlistValue root;
                        if (!parsePlistText(bytes, root, error)) {
                            error = f.string() + ": " + error;
                            return false;
                        }
                    }
                    if (!writeFile(out_ / rel, bytes, error))
                        return false;
                    r.outputs.push_back(rel);
                    return true;
                };
                steps_.push_back(std::move(step));
            }
        }
    }

    void scanSounds() {
        for (const fs::path& f : listFiles(src_ / "sounds")) {
            // Recipes count only directly in sounds/, as the output name is made from the stem
            // alone: a click.json in two subfolders would give the same click.ogg.
            if (f.extension() != ".json" || f.parent_path() != src_ / "sounds")
                continue;
            const std::string rel = "Sound/android/" + f.stem().string() + ".ogg";
            Step step = fileStep("sound", f, rel);
            step.run = [this, f, rel](StepResult& r, std::string& error) {
                std::string recipe;
                SynthResult sound;
                if (!readFile(f, recipe)) {
                    error = f.string() + ": cannot be read";
                    return false;
                }
                if (!synthesize(recipe, sound, error)) {
                    error = f.string() + ": " + error;
                    return false;
                }
                const fs::path target = out_ / rel;
                std::error_code ec;
                fs::create_directories(target.parent_path(), ec);
                if (!encodeOgg(sound.samples, target.string(), error)) {
                    error = f.string() + ": " + error;
                    return false;
                }
                char buf[128];
                // The number of samples divided by the rate is the length in seconds. snprintf
                // cuts a text that is too long instead of writing past the buffer.
                std::snprintf(buf, sizeof buf, "%.2f s%s, peak %.1f dBFS, RMS %.1f dBFS",
                              static_cast<double>(sound.samples.size()) / kSampleRate,
                              sound.loop ? ", loop" : "", peakDb(sound.samples), rmsDb(sound.samples));
                r.summary = buf;
                r.outputs.push_back(rel);
                return true;
            };
            steps_.push_back(std::move(step));
        }
    }

    // Sorts out the steps that are up to date and builds the rest in parallel. Afterwards stamps_
    // has an entry for every step that is fresh or was built and none for one that failed;
    // writeGather and removeStale tell failures by that gap.
    void execute(const std::map<std::string, Stamp>& old) {
        // Points into steps_, which must therefore neither grow nor shrink until the threads are
        // joined.
        std::vector<Step*> todo;
        for (Step& s : steps_) {
            auto it = old.find(s.key);
            bool fresh = it != old.end() && it->second.hash == s.hash;
            // An equal hash is not enough: if someone deleted an output, the step has to run
            // again.
            if (fresh)
                for (const auto& o : it->second.outputs) fresh = fresh && fs::exists(out_ / o);
            if (fresh) {
                stamps_[s.key] = it->second;
                ++result_.upToDate;
            } else {
                todo.push_back(&s);
            }
        }
        std::atomic<size_t> next{0};
        std::mutex stampMutex;
        auto worker = [&] {
            // The atomic increment hands each index to exactly one worker. Workers fetch the next
            // step when they are done, so one slow sheet does not hold up the others.
            for (size_t i = next++; i < todo.size(); i = next++) {
                Step& s = *todo[i];
                StepResult r;
                std::string error;
                if (!s.run(r, error)) {
                    fail(error);
                    continue;
                }
                {
                    // Guards the map and the counter. The block ends before progress takes the
                    // print lock, so a worker never holds both.
                    std::lock_guard<std::mutex> lock(stampMutex);
                    stamps_[s.key] = Stamp{s.hash, r.outputs};
                    ++result_.built;
                }
                progress("[assetc] " + s.kind + " " + s.label +
                         (r.summary.empty() ? "" : " (" + r.summary + ")"));
            }
        };
        // Zero or less asks for one thread per core; hardware_concurrency may return 0 when it
        // does not know, hence the minimum of 1.
        unsigned n = opt_.jobs > 0 ? static_cast<unsigned>(opt_.jobs)
                                   : std::max(1u, std::thread::hardware_concurrency());
        // More threads than steps would be idle: 8 cores and 3 steps make 3 threads. With nothing
        // to do it is 1, and that worker returns at once.
        n = std::min<unsigned>(n, static_cast<unsigned>(std::max<size_t>(1, todo.size())));
        std::vector<std::thread> threads;
        // Counts from 1 because the calling thread works as well.
        for (unsigned t = 1; t < n; ++t) threads.emplace_back(worker);
        worker();
        // Everything after this reads stamps_ without a lock, and the workers use locals of this
        // function by reference, so all of them must have ended.
        for (auto& t : threads) t.join();
    }

    // Lists the plists of all gathered sheets, including those that were up to date, since their
    // stamps were carried over. It takes every page, not just the first.
    void writeGather() {
        std::vector<std::string> files;
        for (const Step& s : steps_) {
            if (s.kind != "sheet" || !s.gather)
                continue;
            auto it = stamps_.find(s.key);
            if (it == stamps_.end())
                continue;  // failed this time; reported already
            for (const auto& o : it->second.outputs)
                if (endsWith(o, ".plist"))
                    files.push_back(o);
        }
        // Makes the text depend on the set of files alone, so that the comparison with the current
        // file works.
        std::sort(files.begin(), files.end());
        std::string text = "[\n";
        // A comma follows every entry but the last; without any sheets the result is an empty
        // array.
        for (size_t i = 0; i < files.size(); ++i)
            text += "  {\"File\": \"" + files[i] + "\"}" + (i + 1 < files.size() ? ",\n" : "\n");
        text += "]\n";
        const fs::path target = out_ / "Config" / "gather.json";
        std::string current;
        // An unchanged list is not written again, which keeps the file's time stamp and the log
        // quiet.
        if (readFile(target, current) && current == text)
            return;
        std::string err;
        if (!writeFile(target, text, err)) {
            fail(err);
            return;
        }
        progress("[assetc] gather Config/gather.json (" + std::to_string(files.size()) + " sheets)");
    }

    // Outputs of sources that are gone (or of an earlier, larger version of a sheet) are removed,
    // so that the lint never passes on a picture that no source makes any more.
    void removeStale(const std::map<std::string, Stamp>& old) {
        // The gather list belongs to no step and has no stamp, so it has to be protected by name.
        std::set<std::string> live = {"Config/gather.json"};
        for (const auto& [key, s] : stamps_) live.insert(s.outputs.begin(), s.outputs.end());
        // A failed step keeps its previous outputs until it is fixed.
        std::set<std::string> current;
        for (const Step& s : steps_) current.insert(s.key);
        for (const auto& [key, s] : old) {
            if (!stamps_.count(key) && current.count(key)) {
                // "failed" can never equal a hexadecimal digest, so the step is tried again next
                // time. Its outputs stay on record, and a later run can still remove them once
                // their source is gone.
                stamps_[key] = Stamp{"failed", s.outputs};
                live.insert(s.outputs.begin(), s.outputs.end());
            }
        }
        // Only files named in the old stamps can be deleted; anything else in the output folder is
        // left alone. When a sheet shrinks from two pages to one, the second page's files are in
        // the old stamp but not in live, and go.
        for (const auto& [key, s] : old) {
            for (const auto& o : s.outputs) {
                if (live.count(o))
                    continue;
                std::error_code ec;
                // Returns false when the file was already gone, so only real removals are
                // reported.
                if (fs::remove(out_ / o, ec))
                    progress("[assetc] remove " + o);
            }
        }
    }

    // A reference, so the options must outlive the Builder; buildAssets holds them for the whole
    // run.
    const AssetBuildOptions& opt_;
    fs::path src_, out_;
    std::vector<Step> steps_;
    // The stamps of this run. Workers add to it under the lock in execute, everyone else only
    // while no worker runs.
    std::map<std::string, Stamp> stamps_;
    AssetBuildResult result_;
    std::mutex printMutex_;
};

}  // namespace

// Checks the source folder before building. With a mistyped path the scans would find nothing, and
// removeStale would then take every earlier output for one without a source.
AssetBuildResult buildAssets(const AssetBuildOptions& options) {
    AssetBuildResult result;
    std::error_code ec;
    if (!fs::is_directory(options.sourceDir, ec)) {
        const std::string line = "[assetc] error: " + options.sourceDir + ": no such source folder";
        if (options.error)
            options.error(line);
        else
            std::cerr << line << std::endl;
        result.failed = 1;
        return result;
    }
    fs::create_directories(fs::path(options.outputDir) / ".assetc", ec);
    return Builder(options).run();
}

}  // namespace tools
