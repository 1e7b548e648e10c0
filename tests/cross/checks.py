"""What the structural checks share: each check prints one line, and the script fails at the end
if any check failed, so one run shows every fault at once."""

failures = []


def expect(condition, message):
    print(("ok    " if condition else "FAIL  ") + message)
    if not condition:
        failures.append(message)


def finish(what):
    if failures:
        raise SystemExit("%d check(s) of %s failed" % (len(failures), what))
